#pragma once
// The fixture of build.alone_check_refuses_file_missing_include.
struct Thing {
    int size = 1;
};
