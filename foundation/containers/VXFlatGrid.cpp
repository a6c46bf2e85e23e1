/*
 * Stores a table in one vector, row after row; reads and writes share one index function, whose
 * sentinel stands for a refused position.
 */
#include "foundation/containers/VXFlatGrid.h"

#include <limits>
#include <stdexcept>

fg_grid fg_alloc(uint64_t width, uint64_t height)
{
    fg_grid grid;
    // Dividing finds an overflow before the product can wrap: 2^32 by 2^32 would multiply to 0 and
    // give a grid without cells. The zero test guards the division.
    if (height != 0 && width > std::numeric_limits<uint64_t>::max() / height)
        throw std::length_error("fg_alloc: grid too large");
    grid.cells.assign(width * height, nullptr);
    grid.width = width;
    grid.height = height;
    return grid;
}

void fg_release(fg_grid* grid)
{
    if (!grid || grid->cells.empty())
        return;
    grid->cells.clear();
    grid->cells.shrink_to_fit();
}

uint64_t fg_flat_index_for_grid_position(uint64_t x, uint64_t y, const fg_grid* grid)
{
    // The size test refuses a released grid, which keeps its width and height after its cells are
    // gone.
    if (!grid || x >= grid->width || y >= grid->height || grid->cells.size() != grid->width * grid->height)
        return fg_invalid_index;
    return x + y * grid->width;
}

bool fg_set(uint64_t x, uint64_t y, void* value, fg_grid* grid)
{
    uint64_t index = fg_flat_index_for_grid_position(x, y, grid);
    if (index == fg_invalid_index)
        return false;
    grid->cells[index] = value;
    return true;
}

void* fg_get(uint64_t x, uint64_t y, const fg_grid* grid)
{
    uint64_t index = fg_flat_index_for_grid_position(x, y, grid);
    return index == fg_invalid_index ? nullptr : grid->cells[index];
}
