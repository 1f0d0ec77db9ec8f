# Hardening of every program and library, as Debian builds its packages: stack protector,
# fortified libc calls, relocations read-only and bound at start-up, position-independent
# executables.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
add_compile_options(-fstack-protector-strong)
# Fortification needs the optimiser and gets in the way of the sanitizers of the fuzz build.
if(NOT FUZZ)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro,-z,now)
