/*
 * Declares one operation, included by the held structure's header.
 */
#pragma once
void plantedOperation();
