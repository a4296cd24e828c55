#pragma once
// The session's services for a test that needs them made the way the client
// makes them: the same build-up and teardown (ClientServices), in the working
// folder the test set. From the build-up to the teardown nothing is made on
// first use, and after the teardown a use stops the process naming the object;
// when the helper goes, pieces may be used alone again.

#include <QString>
#include <QStringList>

class TestServices
{
public:
    TestServices();
    ~TestServices();
    TestServices(const TestServices &) = delete;
    TestServices &operator=(const TestServices &) = delete;

    // The client's teardown of the services (the areas must be gone); the
    // steps' names, in order, are kept in `steps`. Done once.
    void tearDown();

    QStringList steps;

private:
    bool m_tornDown = false;
};
