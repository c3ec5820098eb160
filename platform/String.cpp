/*
 * Manages CString's storage: a string is held either inline or in a malloc'd block with its
 * capacity stored in a size_t in front of the characters and one extra byte for the NUL. Reserve
 * grows the storage to at least double its capacity and copies only the first `keep` bytes.
 * Assign, Append and Format build on Reserve, and SetSize records the length. CharLength,
 * GetCharCount and LeftChars count UTF-8 characters, where each invalid or truncated byte counts
 * as one character.
 */
#include "platform/String.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// A heap string's block holds its capacity in front of the characters.
char* AllocateBlock(std::size_t capacity) {
    // Room for the capacity header, the characters and a terminating NUL.
    void* block = std::malloc(sizeof(std::size_t) + capacity + 1);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = capacity;
    // The pointer handed out lies past the header; FreeBlock and BlockCapacity step back by the
    // same amount.
    return static_cast<char*>(block) + sizeof(std::size_t);
}

void FreeBlock(char* p) noexcept {
    std::free(p - sizeof(std::size_t));
}

std::size_t BlockCapacity(const char* p) noexcept {
    return *reinterpret_cast<const std::size_t*>(p - sizeof(std::size_t));
}

}  // namespace

// Takes the other string's storage whole and leaves it an empty short string, so that string frees
// nothing.
CString::CString(CString&& other) noexcept : m_u(other.m_u) {
    other.SetShortLength(0);
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.data(), other.size());
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        // Frees this string's own block before taking over the other's.
        Release();
        m_u = other.m_u;
        other.SetShortLength(0);
    }
    return *this;
}

void CString::Release() noexcept {
    if (!IsShort())
        FreeBlock(m_u.heap.ptr);
    SetShortLength(0);
}

void CString::Empty() noexcept {
    SetSize(0);
}

std::size_t CString::Capacity() const noexcept {
    return IsShort() ? kInline : BlockCapacity(m_u.heap.ptr);
}

void CString::SetSize(std::size_t n) noexcept {
    if (IsShort()) {
        SetShortLength(n);
    } else {
        m_u.heap.lenTag = HeapLengthAndTag(n);
        // A heap string's NUL is written here, after the new length.
        m_u.heap.ptr[n] = '\0';
    }
}

void CString::Reserve(std::size_t n, std::size_t keep) {
    // Never shrinks.
    if (n <= Capacity())
        return;
    // Example: with capacity 40, a request for 50 gives 80, and a request for 200 gives 200.
    std::size_t capacity = Capacity() * 2;
    if (capacity < n)
        capacity = n;
    char* block = AllocateBlock(capacity);
    // Only the first `keep` bytes survive; the length is set to 0, and callers set the real size
    // afterwards.
    std::memcpy(block, data(), keep);
    Release();
    m_u.heap.ptr = block;
    m_u.heap.lenTag = HeapLengthAndTag(0);
}

void CString::AssignSlow(const char* p, std::size_t n) {
    if (n > Capacity()) {
        // p may point into this string only when n <= size() <= Capacity(), so it is still valid.
        Reserve(n, 0);
    }
    if (n != 0)  // p may then be null, which memmove must not see
        std::memmove(MutableData(), p, n);
    SetSize(n);
}

CString& CString::Append(const char* p, std::size_t n) {
    std::size_t old = size();
    if (old + n > Capacity()) {
        // Growing would free the storage p points into, so the bytes are copied out first and then
        // appended from the copy.
        if (p >= data() && p < data() + old) {
            CString copy(std::string_view(p, n));
            return Append(copy.data(), n);
        }
        Reserve(old + n, old);
    }
    if (n != 0)
        std::memcpy(MutableData() + old, p, n);
    SetSize(old + n);
    return *this;
}

void CString::Format(const char* fmt, ...) {
    // vsnprintf returns the full length even when it truncates, so one try in 256 stack bytes
    // tells whether a second pass is needed.
    char small[256];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (n < 0) {
        Empty();
        return;
    }
    // Fits with its NUL: n is at most 255.
    if (static_cast<std::size_t>(n) < sizeof small) {
        Assign(small, static_cast<std::size_t>(n));
        return;
    }
    CString out;
    // Reserve(n) gives room for n characters plus the NUL, which is what the n + 1 passed to
    // vsnprintf covers; for example, 300 characters need 301 bytes.
    out.Reserve(static_cast<std::size_t>(n), 0);
    // The first vsnprintf used up the va_list, so it is started again.
    va_start(args, fmt);
    std::vsnprintf(out.MutableData(), static_cast<std::size_t>(n) + 1, fmt, args);
    va_end(args);
    out.SetSize(static_cast<std::size_t>(n));
    *this = std::move(out);
}

int CString::Remove(char c) {
    char* p = MutableData();
    std::size_t n = size();
    char* first = static_cast<char*>(std::memchr(p, c, n));
    if (!first)
        return 0;
    char* out = first;
    // Compacts the string in place and returns how many were removed: removing ',' from "a,b,c"
    // leaves "abc" and returns 2.
    for (char* in = first; in != p + n; ++in) {
        if (*in != c)
            *out++ = *in;
    }
    std::size_t kept = static_cast<std::size_t>(out - p);
    SetSize(kept);
    return static_cast<int>(n - kept);
}

// Returns the byte length of the UTF-8 sequence at p, or 1 for a bad lead byte, a truncated
// sequence, a bad continuation byte, an overlong form, a surrogate or a value above U+10FFFF. n
// must be at least 1.
std::size_t CharLength(const char* p, std::size_t n) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    unsigned char b = s[0];
    if (b < 0x80)
        return 1;
    std::size_t len;
    unsigned int minimum;
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        minimum = 0x10000;
    } else {
        return 1;
    }
    if (len > n)
        return 1;
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    unsigned int cp = b & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 1;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // Example: C0 80 decodes to 0, which is below 0x80, so it is overlong and counts as one byte.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 1;
    return len;
}

int CString::GetCharCount() const {
    const char* p = data();
    std::size_t n = size();
    int count = 0;
    // Each step advances by at least one byte, so the loop ends.
    for (std::size_t i = 0; i < n; i += CharLength(p + i, n - i))
        ++count;
    return count;
}

CString CString::LeftChars(int nChars) const {
    const char* p = data();
    std::size_t n = size();
    std::size_t i = 0;
    // Stops after nChars characters or at the end; an nChars of zero or less gives an empty
    // string.
    for (int c = 0; c < nChars && i < n; ++c)
        i += CharLength(p + i, n - i);
    return CString(std::string_view(p, i));
}
