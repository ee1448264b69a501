// Included before every source of the library, which is compiled with hidden
// visibility: the public header's declarations, and so the lio_ functions,
// keep default visibility and are exported from the shared library. Its
// include guard makes every later inclusion a no-op.
#ifndef LISTIO_PUBLIC_VISIBILITY_H
#define LISTIO_PUBLIC_VISIBILITY_H

#pragma GCC visibility push(default)
#include "listio.h"
#pragma GCC visibility pop

#endif
