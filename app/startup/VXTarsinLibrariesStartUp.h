#pragma once
// The user's libraries at the program's launch: makes the managers of the
// library folder (each registers with the sync manager in its fixed order).
// Their upgrades of what older versions left and their factory items follow
// in the start-up sequence (VXTarsinApplicationDelegate).

void VXTarsinLibrariesStartUp();
