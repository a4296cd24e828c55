#include "visitor/PersonRemovals.h"

PersonRemovals *PersonRemovals::instance()
{
    // Lives as long as the process: listeners come and go with their pages.
    static PersonRemovals *removals = new PersonRemovals;
    return removals;
}
