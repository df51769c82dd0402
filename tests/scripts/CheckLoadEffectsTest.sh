#!/usr/bin/env bash
# Plants one source file at a time and checks what scripts/check-load-effects makes of it: each case names the
# file's text, whether it must pass, and what the failure must name.
set -uo pipefail
check=$(dirname "$0")/../../scripts/check-load-effects
plants=$(mktemp -d)
trap 'rm -rf "$plants"' EXIT

cases=(
    "fail|const bool registered = (Register(), true);|registered is initialised by a call"
    "fail|[[maybe_unused]] const bool Scheduled = [] { Add(); return true; }();|Scheduled is initialised by a call"
    "fail|[[maybe_unused]] const bool Registered[] = {Register(1), Register(2)};|Registered is initialised by a call"
    "fail|namespace A { namespace { static const int count = Count(); } }|count is initialised by a call"
    "fail|const Quaternion Box::ms_Turn = Turn(90.0f);|Box::ms_Turn is initialised by a call"
    "fail|inline const auto names = Names<Kind>();|names is initialised by a call"
    "fail|std::atomic<int> g_Count{Start()};|g_Count is initialised by a call"
    "fail|template <class T> inline const bool listed<T, true> = List<T>();|listed<T, true> is initialised by a call"
    "pass|const AtLoad scheduled{[] { MainLoop::On(Phase::Input).Add(&Update); }};|"
    "pass|const GroupRun<FirstSystemGroup, AtStart, PlantedSystem> plantedRun;|"
    "pass|class Planted : public Engine::AtLoad { public: Planted() : AtLoad([] { Go(); }) {} }; const Planted p{};|"
    "pass|constexpr int limit = Limit();|"
    "pass|const PropertyID mc_Tint{\"_TintColor\"}; const std::vector<std::string> names = {\"a\", \"b\"};|"
    "pass|void Run() { const bool done = Finish(); static const int count = Count(); }|"
    "pass|Box::Box() : m_Value(Make()), m_Other{1} { Run(); } int Box::Get() const { return Make(); }|"
    "pass|struct Box { int value = Make(); static int Get() { return Make(); } };|"
    "pass|// const bool registered = (Register(), true);|"
    "pass|const char* const text = \"const bool x = (Register(), true);\";|"
    "pass|template <class T> bool Planted(T value) { return Register(value); }|"
)

failures=0
index=0
for entry in "${cases[@]}"; do
    IFS='|' read -r expected text message <<<"$entry"
    index=$((index + 1))
    plant="$plants/Planted$index.cpp"
    printf 'namespace Orvane\n{\n%s\n} // namespace Orvane\n' "$text" >"$plant"
    output=$("$check" "$plant" 2>&1)
    status=$?
    if [[ $expected == pass && $status -ne 0 ]]; then
        echo "FAIL: \"$text\" was refused: $output"
        failures=$((failures + 1))
    elif [[ $expected == fail && ($status -eq 0 || $output != *"$message"*) ]]; then
        echo "FAIL: \"$text\" was not refused with \"$message\": $output"
        failures=$((failures + 1))
    fi
done

# The tree as it stands passes.
output=$("$check" 2>&1)
if [[ $? -ne 0 ]]; then
    echo "FAIL: the tree was refused: $output"
    failures=$((failures + 1))
fi

((failures == 0)) && echo "all ${#cases[@]} cases and the tree hold"
exit $((failures > 0))
