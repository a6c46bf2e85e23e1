#pragma once
// The user's libraries at the program's launch: makes the managers of the
// library folder (each registers with the sync manager in its fixed order),
// then has every one bring up to date what older versions left, install its
// factory items once, and choose its folder.

void VXTarsinLibrariesStartUp();
