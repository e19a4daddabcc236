// Global allocation over the process heap. Replacing these keeps the C++ runtime's
// allocator, and the exception machinery its failure path pulls in, out of the player.
#include <windows.h>

#include <cstddef>
#include <new>

// The plain forms may not return null, and the player has no exceptions to throw: when the
// heap is exhausted the process ends. The player's own allocations use the nothrow forms and
// take the error exit instead; these stay as the last line.
namespace {
void* AllocateOrEnd(std::size_t size) {
    void* p = HeapAlloc(GetProcessHeap(), 0, size);
    if (!p) ExitProcess(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return AllocateOrEnd(size); }
void* operator new[](std::size_t size) { return AllocateOrEnd(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return HeapAlloc(GetProcessHeap(), 0, size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return HeapAlloc(GetProcessHeap(), 0, size);
}
void operator delete(void* p) noexcept {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}
void operator delete[](void* p) noexcept {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}
void operator delete(void* p, std::size_t) noexcept {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}
void operator delete[](void* p, std::size_t) noexcept {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}
