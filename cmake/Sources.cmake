# The sources of the calculations, the sheets and the batch, relative to the source folder: one
# list that the native build and the browser edition's build both compile.
set(ZENTORRA_CORE_SOURCES
    core/slab.cpp
    core/bars.cpp
    core/calc_fault.cpp
    core/checked.cpp
    core/checks.cpp
    core/fields.cpp
    core/memory_fields.cpp
    core/beam.cpp
    core/materials.cpp
    core/numeric.cpp
    core/sheet.cpp
    core/sheet_print.cpp
    core/tbeam.cpp
    core/wiring.cpp
    core/shear.cpp)
# Writing files whole or not at all, and reading only regular files.
set(ZENTORRA_FILES_SOURCES files/atomic_file.cpp)
# Calculation sheets: the sketch, HTML and books in plain C++, so the batch writes HTML without Qt.
set(ZENTORRA_SHEET_SOURCES sheet/book.cpp sheet/html.cpp sheet/sketch.cpp)
# Tables of members, shared by the batch, the windows and the page: CSV, encodings, list cells,
# the calculations' columns and member files.
set(ZENTORRA_TABLE_SOURCES table/calc_column.cpp table/calcs.cpp table/columns.cpp table/encoding.cpp table/lists.cpp
                           table/member.cpp)
set(ZENTORRA_CLI_LIB_SOURCES cli/batch.cpp cli/sheets.cpp)
