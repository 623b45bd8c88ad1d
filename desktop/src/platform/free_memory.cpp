#include "platform/free_memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORIN_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORIN_OWN_ALLOCATOR 1
#endif

#ifdef QUORIN_OWN_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace quorin {

// Under AddressSanitizer the heap is the sanitizer's, not the C library's:
// trimming the C library's untouched arenas from several threads at once
// crashes there, so the sanitizer's own allocator is purged instead.
#ifdef QUORIN_OWN_ALLOCATOR
void return_free_memory() { __sanitizer_purge_allocator(); }
#else
void return_free_memory() { malloc_trim(0); }
#endif

}  // namespace quorin
