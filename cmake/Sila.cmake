# platereader-sila: the reader as a SiLA 2 server, on gRPC and Qt Core.
# The C++ of the Feature Definitions' gRPC services is generated from the
# .proto files at build time.
pkg_check_modules(GRPCPP REQUIRED IMPORTED_TARGET grpc++)
pkg_check_modules(PROTOBUF REQUIRED IMPORTED_TARGET protobuf)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(AVAHI REQUIRED IMPORTED_TARGET avahi-client)
find_program(PROTOC protoc REQUIRED)
find_program(GRPC_CPP_PLUGIN grpc_cpp_plugin REQUIRED)

set(SILA_PROTO_DIRS ${CMAKE_SOURCE_DIR}/third_party/sila/protobuf ${CMAKE_SOURCE_DIR}/src/sila/proto)
set(SILA_PROTOS ${CMAKE_SOURCE_DIR}/third_party/sila/protobuf/SiLAFramework.proto)
file(GLOB SILA_FEATURE_PROTOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/sila/proto/*.proto)
list(APPEND SILA_PROTOS ${SILA_FEATURE_PROTOS})
set(SILA_GENERATED_DIR ${CMAKE_BINARY_DIR}/sila_generated)
file(MAKE_DIRECTORY ${SILA_GENERATED_DIR})
set(SILA_GENERATED)
foreach(proto ${SILA_PROTOS})
  get_filename_component(name ${proto} NAME_WE)
  get_filename_component(dir ${proto} DIRECTORY)
  set(out ${SILA_GENERATED_DIR}/${name}.pb.cc ${SILA_GENERATED_DIR}/${name}.pb.h
          ${SILA_GENERATED_DIR}/${name}.grpc.pb.cc ${SILA_GENERATED_DIR}/${name}.grpc.pb.h)
  add_custom_command(OUTPUT ${out}
    COMMAND ${PROTOC} -I ${CMAKE_SOURCE_DIR}/third_party/sila/protobuf -I ${CMAKE_SOURCE_DIR}/src/sila/proto
            --cpp_out=${SILA_GENERATED_DIR} --grpc_out=${SILA_GENERATED_DIR}
            --plugin=protoc-gen-grpc=${GRPC_CPP_PLUGIN} ${proto}
    DEPENDS ${proto} ${CMAKE_SOURCE_DIR}/third_party/sila/protobuf/SiLAFramework.proto
    COMMENT "gRPC code of ${name}.proto")
  list(APPEND SILA_GENERATED ${out})
endforeach()
add_library(readersilaproto STATIC ${SILA_GENERATED})
target_include_directories(readersilaproto SYSTEM PUBLIC ${SILA_GENERATED_DIR})
target_link_libraries(readersilaproto PUBLIC PkgConfig::GRPCPP PkgConfig::PROTOBUF)
target_compile_options(readersilaproto PRIVATE -w)

# The Feature Definitions, served by GetFeatureDefinition, built into the program.
set(SILA_FEATURES
  ${CMAKE_SOURCE_DIR}/third_party/sila/feature_definitions/SiLAService.sila.xml
  ${CMAKE_SOURCE_DIR}/third_party/sila/feature_definitions/LockController.sila.xml
  ${CMAKE_SOURCE_DIR}/third_party/sila/feature_definitions/CancelController.sila.xml
  ${CMAKE_SOURCE_DIR}/third_party/sila/feature_definitions/SimulationController.sila.xml
  ${CMAKE_SOURCE_DIR}/src/sila/features/AbsorbanceReader.sila.xml)
set(SILA_QRC ${CMAKE_BINARY_DIR}/sila_features.qrc)
set(qrc "<RCC><qresource prefix=\"/features\">\n")
foreach(feature ${SILA_FEATURES})
  get_filename_component(name ${feature} NAME)
  string(APPEND qrc "  <file alias=\"${name}\">${feature}</file>\n")
endforeach()
string(APPEND qrc "</qresource></RCC>\n")
file(WRITE ${SILA_QRC} "${qrc}")

# The server's parts; the command-line program's headless controls and
# platform are shared with it.
set(root ${CMAKE_BINARY_DIR}/layers/sila)
file(MAKE_DIRECTORY ${root})
foreach(folder sila cli)
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
endforeach()
file(GLOB SILA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/sila/*.cpp ${CMAKE_SOURCE_DIR}/src/sila/*.h)
list(REMOVE_ITEM SILA_SOURCES ${CMAKE_SOURCE_DIR}/src/sila/main.cpp)
add_library(readersila STATIC ${SILA_SOURCES} ${SILA_QRC}
  ${CMAKE_SOURCE_DIR}/src/cli/headless_controls.cpp ${CMAKE_SOURCE_DIR}/src/cli/headless_platform.cpp)
set_target_properties(readersila PROPERTIES AUTORCC ON)
target_include_directories(readersila PUBLIC ${root})
target_link_libraries(readersila PUBLIC readerqtcore readerserialqt readerarchiveqt readerapp readersilaproto PkgConfig::LIBCRYPTO PkgConfig::AVAHI
  Qt6::Core)
target_compile_definitions(readersila PRIVATE PLATEREADER_VERSION="${PROJECT_VERSION}")

add_executable(platereader-sila ${CMAKE_SOURCE_DIR}/src/sila/main.cpp)
target_link_libraries(platereader-sila PRIVATE readersila)
target_compile_definitions(platereader-sila PRIVATE PLATEREADER_VERSION="${PROJECT_VERSION}")
install(TARGETS platereader-sila RUNTIME DESTINATION bin)
