# Each test's time in seconds as ctest last measured it in the CI tree, longest first: its COST,
# so that a fresh tree's ctest starts the longest tests first (scripts/testcosts writes this file).
set(PIGSKIN_TEST_COSTS
)
