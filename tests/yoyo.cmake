# yoyo: the field model alone (linked without any window or 3-D layer), then the program.
if(TARGET fieldmodel)
  toys_test(yoyo_model_test SOURCES yoyo_model_test.cpp LIBS fieldmodel)
endif()
if(TARGET yoyo_scene)
  toys_test(yoyo_scene_test SOURCES yoyo_scene_test.cpp LIBS yoyo_scene)
endif()
