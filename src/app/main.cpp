#include "core/SharedRecords.h"

#include "Vellix.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerSharedMetaTypes();

    const int initResult = InitVellix();
    Vellix *logic = CreateVellix();
    QLabel status(QStringLiteral("Talvex: device logic library %1 (init %2)")
                      .arg(logic ? QStringLiteral("loaded") : QStringLiteral("missing"))
                      .arg(initResult));
    status.setMinimumSize(480, 120);
    status.setAlignment(Qt::AlignCenter);
    status.show();
    const int code = app.exec();
    if (logic) {
        logic->shutdown();
        DestroyVellix(logic);
    }
    UninitVellix();
    return code;
}
