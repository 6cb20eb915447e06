# The switches that change whom the client trusts (src/settings/trust_switches.hpp: the update
# source and signer, the web front, the service's key and certificate authorities, the cash shop's
# price list from a file, the lifted Grim Wraith budget) are built into the developer and test
# trees only; this option is the one rule, and every module asks it through
# settings::trust_switch_taken. A Debug tree has them; any other build type (Release,
# RelWithDebInfo: what a player runs, scripts/run's tree among them) has none unless
# -DORV_TRUST_SWITCHES=ON asks for them (docs/build.md, "Trust switches").
include_guard(GLOBAL)

# orv_trust_switches_default(build_type out): ON for a Debug tree, else OFF.
function(orv_trust_switches_default build_type out)
  if(build_type STREQUAL "Debug")
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()
