// Global allocation over the process heap. Replacing these keeps the C++ runtime's
// allocator, and the exception machinery its failure path pulls in, out of the player.
#include <windows.h>

#include <cstddef>
#include <new>

void* operator new(std::size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void* operator new[](std::size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return HeapAlloc(GetProcessHeap(), 0, size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return HeapAlloc(GetProcessHeap(), 0, size);
}
void operator delete(void* p) noexcept { if (p) HeapFree(GetProcessHeap(), 0, p); }
void operator delete[](void* p) noexcept { if (p) HeapFree(GetProcessHeap(), 0, p); }
void operator delete(void* p, std::size_t) noexcept { if (p) HeapFree(GetProcessHeap(), 0, p); }
void operator delete[](void* p, std::size_t) noexcept { if (p) HeapFree(GetProcessHeap(), 0, p); }
