#include "platform/free_memory.h"

#include <malloc.h>

namespace quorin {

void return_free_memory() { malloc_trim(0); }

}  // namespace quorin
