#pragma once
// The process-wide table of live soups, so that a handle (a soup ID and a
// key) finds its soup without holding it. IDs are issued from 1 on and never
// reused; free slots of the table are. One lock guards the table: documents
// are read and their soups made and dropped on several threads.

#include <cstdint>

class VXSoup;

// A new soup ID, entered with the soup (not owned).
uint64_t sm_register_soup(VXSoup* soup);
// Clears the soup's entry; an unknown soup is logged and ignored.
void sm_unregister_soup(VXSoup* soup);
// The soup registered under the ID, or none.
VXSoup* sm_soup_with_soup_id(uint64_t soupID);
// How many entries the table has (free ones included); it grows by four.
uint64_t sm_soup_table_capacity();
