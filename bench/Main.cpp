#include <benchmark/benchmark.h>
#include <memory>

namespace
{

/// Shows the runs as the usual reporter does, and notes whether any of them failed.
class FailureWatch final : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context& context) override
    {
        m_Display->SetOutputStream(&GetOutputStream());
        m_Display->SetErrorStream(&GetErrorStream());
        return m_Display->ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_Failed |= run.error_occurred;
        m_Display->ReportRuns(runs);
    }

    void Finalize() override { m_Display->Finalize(); }

    bool Failed() const { return m_Failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_Display{benchmark::CreateDefaultDisplayReporter()};
    bool m_Failed = false;
};

} // namespace

/// Runs the benchmarks that the arguments select, and fails if one of them reported an error: a benchmark
/// whose check fails, or one that another has broken, then fails the run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FailureWatch watch;
    benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    return watch.Failed() ? 1 : 0;
}
