# The window layer's own contracts, without a display.
toys_test(form_test SOURCES form_test.cpp LIBS form)
toys_test(form_icon_test SOURCES form_icon_test.cpp
          LIBS vorn_icon idler_icon curlicue_icon fizz_icon yoyo_icon)
