# common/: the generators, linked with nothing but the header-only library.
toys_test(crand_test SOURCES crand_test.cpp LIBS common)
