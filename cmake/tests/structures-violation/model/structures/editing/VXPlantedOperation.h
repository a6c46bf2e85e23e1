/*
 * Declares one operation for the held structure's header to include.
 */
#pragma once
void plantedOperation();
