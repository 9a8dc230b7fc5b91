# Included by ctest after the discovered tests are defined: the longest ones
# start first, so on two cores no long test is left running alone at the
# end (a fresh clone has no timings of earlier runs to order by).
set_tests_properties(KilledWhileSaving.AThousandKillsTearNoFileAndLoseNoReward PROPERTIES COST 120)
foreach(n RANGE 5)
  set_tests_properties(Six/CharactersTest.CleanedMadeUpAndPictured/${n} PROPERTIES COST 25)
endforeach()
