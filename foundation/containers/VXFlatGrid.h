#pragma once
// A fixed-size table of references, filled cell by cell (the DOCX table
// reader). Positions outside the table are refused: reading gives none and
// writing stores nothing, so a malformed table cannot overwrite a cell.

#include <cstdint>
#include <vector>

struct fg_grid {
    std::vector<void*> cells;   // width × height, row after row
    uint64_t width = 0;
    uint64_t height = 0;
};

// The index a position outside the grid maps to.
inline constexpr uint64_t fg_invalid_index = UINT64_MAX;

// A grid with every cell empty. Throws std::length_error when the cell count
// does not fit in memory.
fg_grid fg_alloc(uint64_t width, uint64_t height);
// Frees the cells; a grid without cells is left alone.
void fg_release(fg_grid* grid);
// x + y × width inside the grid, fg_invalid_index outside.
uint64_t fg_flat_index_for_grid_position(uint64_t x, uint64_t y, const fg_grid* grid);
// Whether the reference was stored (false outside the grid).
bool fg_set(uint64_t x, uint64_t y, void* value, fg_grid* grid);
// The stored reference; none outside the grid.
void* fg_get(uint64_t x, uint64_t y, const fg_grid* grid);
