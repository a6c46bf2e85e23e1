#pragma once
// The fixture of build.include_check_refuses_concrete_class: a library's
// concrete class, which only a start-up may include.
struct LowerImp {};
