#pragma once

// The bytes the calling thread asks of the allocator while an AllocatedBytes lives: malloc,
// calloc and realloc (new and Qt's containers go through them) are taken over in the program that
// includes this header, once, and passed on to the C library's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
}

namespace allocation {

inline thread_local std::uint64_t* t_counted = nullptr;

// Counts what this thread allocates from construction on: the bytes asked, and how many blocks.
class AllocatedBytes
{
public:
    AllocatedBytes() : m_outer(t_counted) { t_counted = m_counts; }
    ~AllocatedBytes() { t_counted = m_outer; }
    AllocatedBytes(const AllocatedBytes&) = delete;
    AllocatedBytes& operator=(const AllocatedBytes&) = delete;

    std::uint64_t bytes() const { return m_counts[0]; }
    std::uint64_t blocks() const { return m_counts[1]; }

private:
    std::uint64_t m_counts[2] = {0, 0};
    std::uint64_t* m_outer;
};

inline void count(std::size_t bytes)
{
    if (std::uint64_t* counts = t_counted) {
        counts[0] += bytes;
        ++counts[1];
    }
}

} // namespace allocation

extern "C" {
void* malloc(std::size_t size) noexcept
{
    allocation::count(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    allocation::count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept
{
    allocation::count(size);
    return __libc_realloc(block, size);
}
}
