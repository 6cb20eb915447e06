# orv_embed_text(target input output function): compiles a text file into the target as
#   std::string_view function();   (function may carry a namespace, "a::b::text")
# The file is read at build time, so editing it rebuilds only the generated source.
include_guard(GLOBAL)

function(orv_embed_text target input output function)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${output})
  set(ORV_EMBED_SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/OrvEmbedScript.cmake)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${input} -DOUT=${out} -DFUNCTION=${function} -P ${ORV_EMBED_SCRIPT}
    DEPENDS ${input} ${ORV_EMBED_SCRIPT}
    COMMENT "embed ${output}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
