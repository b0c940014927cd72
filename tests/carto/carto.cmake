kdv_library(kdv_carto_test_support SOURCES support/RecordingCanvas.cpp support/RecordingCanvas.h
            LIBS kdv_carto_core Qt6::Test)
kdv_test(test_carto_numeric SOURCES tst_numeric.cpp LIBS kdv_carto_core LABELS carto)
kdv_test(test_carto_records SOURCES tst_records.cpp LIBS kdv_carto_core LABELS carto)
kdv_test(test_carto_geometry SOURCES tst_geometry.cpp LIBS kdv_carto_test_support LABELS carto)
kdv_test(test_carto_drawing SOURCES tst_drawing.cpp LIBS kdv_carto_test_support kdv_carto_paint
         LABELS carto)
kdv_test(test_carto_shapes SOURCES tst_shapes.cpp LIBS kdv_carto_test_support LABELS carto)
kdv_test(test_carto_curves SOURCES tst_curves.cpp LIBS kdv_carto_test_support LABELS carto)
kdv_test(test_carto_labels SOURCES tst_labels.cpp LIBS kdv_carto_test_support LABELS carto)
kdv_test(test_carto_sheet SOURCES tst_sheet.cpp LIBS kdv_carto_paint LABELS carto)
kdv_test(test_carto_cgf_files SOURCES tst_cgf_files.cpp LIBS kdv_carto_core LABELS carto)
kdv_test(test_carto_cgf_tables SOURCES tst_cgf_tables.cpp LIBS kdv_carto_test_support LABELS carto)
kdv_test(test_carto_cgf_generated SOURCES tst_cgf_generated.cpp LIBS kdv_carto_core LABELS carto)
kdv_test(test_carto_cgf_corrupt SOURCES tst_cgf_corrupt.cpp LIBS kdv_carto_core LABELS carto)
kdv_test(test_carto_file_objects SOURCES tst_file_objects.cpp LIBS kdv_carto_test_support
         LABELS carto)
kdv_test(test_carto_cgf_component SOURCES tst_cgf_component.cpp LIBS kdv_carto_test_support
         LABELS carto)
kdv_test(test_carto_layers SOURCES tst_layers.cpp LIBS kdv_carto_test_support LABELS carto)
kdv_test(test_carto_viewport SOURCES tst_viewport.cpp LIBS kdv_carto_test_support kdv_carto_widgets
         LABELS carto)
kdv_test(test_carto_map_tools SOURCES tst_map_tools.cpp LIBS kdv_carto_test_support kdv_carto_widgets
         LABELS carto)
kdv_test(test_carto_copies SOURCES tst_copies.cpp LIBS kdv_carto_core LABELS carto)
