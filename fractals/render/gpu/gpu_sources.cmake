# The GPU renderer joins fractals_render: its C++ and its GLSL, each shader
# file embedded as a string at build time (glsl_sources.h).
set(gpu_dir ${CMAKE_CURRENT_LIST_DIR})
file(GLOB gpu_shader_files CONFIGURE_DEPENDS ${gpu_dir}/shaders/*.glsl ${gpu_dir}/shaders/*.frag ${gpu_dir}/shaders/*.vert)
set(gpu_generated ${CMAKE_CURRENT_BINARY_DIR}/gpu_generated)
add_custom_command(
  OUTPUT ${gpu_generated}/glsl_sources.h
  COMMAND ${CMAKE_COMMAND} -DSHADER_DIR=${gpu_dir}/shaders -DOUTPUT=${gpu_generated}/glsl_sources.h
          -P ${gpu_dir}/embed_shaders.cmake
  DEPENDS ${gpu_shader_files} ${gpu_dir}/embed_shaders.cmake
  COMMENT "Embedding the GLSL of the GPU renderer")
target_sources(fractals_render PRIVATE
  ${gpu_dir}/gl_api.cpp
  ${gpu_dir}/gl_halo.cpp
  ${gpu_dir}/gl_island.cpp
  ${gpu_dir}/gl_march_uniforms.cpp
  ${gpu_dir}/gl_marched.cpp
  ${gpu_dir}/gl_point_cloud.cpp
  ${gpu_dir}/gl_program.cpp
  ${gpu_dir}/gl_still_sums.cpp
  ${gpu_dir}/gl_target.cpp
  ${gpu_dir}/gpu_path.cpp
  ${gpu_dir}/gpu_programs.cpp
  ${gpu_dir}/gpu_renderer.cpp
  ${gpu_dir}/program_cache.cpp
  ${gpu_dir}/renderer_choice.cpp
  ${gpu_generated}/glsl_sources.h)
target_include_directories(fractals_render PUBLIC ${gpu_dir} PRIVATE ${gpu_generated})
