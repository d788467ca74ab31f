# Third-party libraries, all from Debian packages (scripts/bootstrap installs them).
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(GLEW REQUIRED)
find_package(OpenCV REQUIRED COMPONENTS core imgproc imgcodecs)
# Pictures are written and read through libpng (image/QVCRasterFile.cpp), not OpenCV's codecs.
find_package(PNG REQUIRED)
find_package(Boost REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
# glTF 2 models are read through assimp's glTF 2 importer alone (mesh/QVCGltfReader.cpp).
find_package(assimp REQUIRED)

# OpenMesh ships no CMake package on Debian; find its headers and libraries directly.
find_path(OPENMESH_INCLUDE_DIR OpenMesh/Core/Mesh/TriMeshT.hh REQUIRED)
find_library(OPENMESH_CORE_LIBRARY NAMES OpenMeshCore REQUIRED)
find_library(OPENMESH_TOOLS_LIBRARY NAMES OpenMeshTools REQUIRED)
add_library(zarvic_openmesh INTERFACE)
target_include_directories(zarvic_openmesh SYSTEM INTERFACE ${OPENMESH_INCLUDE_DIR})
target_link_libraries(zarvic_openmesh INTERFACE ${OPENMESH_TOOLS_LIBRARY} ${OPENMESH_CORE_LIBRARY})
target_compile_definitions(zarvic_openmesh INTERFACE _USE_MATH_DEFINES)

# ANN: header ANN/ANN.h, library libann.
find_path(ANN_INCLUDE_DIR ANN/ANN.h REQUIRED)
find_library(ANN_LIBRARY NAMES ANN ann REQUIRED)
add_library(zarvic_ann INTERFACE)
target_include_directories(zarvic_ann SYSTEM INTERFACE ${ANN_INCLUDE_DIR})
target_link_libraries(zarvic_ann INTERFACE ${ANN_LIBRARY})

find_library(GLU_LIBRARY NAMES GLU REQUIRED)
add_library(zarvic_gl INTERFACE)
target_link_libraries(zarvic_gl INTERFACE GLEW::GLEW OpenGL::GL ${GLU_LIBRARY})

# The product links OpenCV's core and imgproc only: the codec library would load image, video
# and GUI libraries the programs never use. Tests and tools may read pictures with it.
add_library(zarvic_opencv INTERFACE)
target_include_directories(zarvic_opencv SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
target_link_libraries(zarvic_opencv INTERFACE opencv_core opencv_imgproc)
add_library(zarvic_opencv_codecs INTERFACE)
target_link_libraries(zarvic_opencv_codecs INTERFACE zarvic_opencv opencv_imgcodecs)

if(ZARVIC_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ZARVIC_BUILD_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    set(ZARVIC_BUILD_BENCH OFF)
  endif()
endif()
