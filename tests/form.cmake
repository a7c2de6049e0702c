# The window layer's own contracts, without a display.
toys_test(form_test SOURCES form_test.cpp LIBS form)
