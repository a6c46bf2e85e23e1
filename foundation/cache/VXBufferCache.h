#pragma once
// A process-wide cache of scratch buffers, in pools by a 32-bit key, so that
// hot drawing and shaping code can borrow a buffer of the size it needs
// without allocating each time. Any thread may borrow and return; one mutex
// guards every pool.
//
// A borrowed buffer holds whatever its previous borrower left in it.

#include <cstddef>
#include <cstdint>

// Makes a pool of count free 128-byte buffers for the key; a key that has a
// pool already is refused (logged) and nothing changes.
void bc_configure(uint32_t key, uint32_t count);
// A free buffer of at least size bytes, marked in use, or none at once. When
// no free buffer is large enough, the first free one grows to exactly size.
void* bc__get(size_t size, uint32_t key);
// The same, but waits up to about two seconds for a buffer to come free;
// none (logged) when none does. An unknown key fails at once.
void* bc_get(size_t size, uint32_t key);
// Returns a borrowed buffer to its pool; an unknown key or buffer is logged
// and changes nothing.
void bc_release(void* buffer, uint32_t key);
