# What the build costs: debug information and precompiled headers.

# The normal build keeps RelWithDebInfo's -O2 and NDEBUG without its debug information, which
# nobody reads there and which makes the objects and programs some twenty times larger. The fuzz
# build keeps it: its crash reports name the lines.
option(ZOVI_DEPURACAO "Debug information in the normal build" OFF)
if(NOT ZOVI_FUZZ AND NOT ZOVI_DEPURACAO)
    set(ZOVI_SEM_DEPURACAO $<$<CONFIG:RelWithDebInfo>:-g0>)
    target_compile_options(zovi_core PRIVATE ${ZOVI_SEM_DEPURACAO})
    target_compile_options(zovi_gui PRIVATE ${ZOVI_SEM_DEPURACAO})
    target_compile_options(zovi_app PRIVATE ${ZOVI_SEM_DEPURACAO})
    # Every target defined after this point (the tools, the program, tests and benchmarks).
    add_compile_options(${ZOVI_SEM_DEPURACAO})
endif()

# Precompiled Qt and standard headers: most of a file's compile time is spent parsing them.
# Off by default under a compiler launcher (ccache): a precompiled header holds the build
# folder's paths, so it would cost the cache its hits across build folders, and ccache only
# caches such compiles with `sloppiness = pch_defines,time_macros`.
if(CMAKE_CXX_COMPILER_LAUNCHER OR DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
    set(ZOVI_PCH_PADRAO OFF)
else()
    set(ZOVI_PCH_PADRAO ON)
endif()
option(ZOVI_PCH "Precompiled headers" ${ZOVI_PCH_PADRAO})

set(ZOVI_PCH_CORE
    <algorithm> <array> <cstdint> <functional> <memory> <optional>
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QRegularExpression> <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString>
    <QStringList> <QVariant>)
set(ZOVI_PCH_GUI
    <QApplication> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
    <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPushButton> <QScrollBar> <QTableView>
    <QTimer> <QVBoxLayout> <QWidget>)
# textoLegivel.h among them: a test program then prints texts readably in all its files. Where
# some of its files include it and others do not, the way the failures print them is whichever
# the linker kept.
set(ZOVI_PCH_TESTES <QTemporaryDir> <QTest> <gtest/gtest.h>
    ${CMAKE_SOURCE_DIR}/tests/support/textoLegivel.h)

if(ZOVI_PCH)
    target_precompile_headers(zovi_core PRIVATE ${ZOVI_PCH_CORE})
    target_precompile_headers(zovi_gui PRIVATE ${ZOVI_PCH_CORE} ${ZOVI_PCH_GUI})
    target_precompile_headers(zovi_app REUSE_FROM zovi_gui)
endif()

# The test support's own, which the test programs reuse (their flags are the support library's,
# which they link). The benchmarks need one of their own: Qt's test module defines the folder of
# each target's build in every file.
function(zovi_pch_testes alvo)
    if(ZOVI_PCH)
        target_precompile_headers(${alvo} PRIVATE
            ${ZOVI_PCH_CORE} ${ZOVI_PCH_GUI} ${ZOVI_PCH_TESTES})
    endif()
endfunction()

# `alvo` compiles with the flags of `origem` and reuses its precompiled header. Not in the fuzz
# build, where the core alone is compiled with the sanitizers (clang refuses such a header).
function(zovi_pch_reusa alvo origem)
    if(ZOVI_PCH AND NOT ZOVI_FUZZ)
        target_precompile_headers(${alvo} REUSE_FROM ${origem})
    endif()
endfunction()

# The tests, benchmarks and the builder compile as unity builds: a few files a compile, which
# spares most of the parsing and template instantiation they repeat. File-local names must
# therefore be unique within each of these targets.
option(ZOVI_UNIDADE "Unity builds of the tests, benchmarks and builder" ON)
function(zovi_unidade alvo)
    if(ZOVI_UNIDADE)
        set_target_properties(${alvo} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
endfunction()
