#include "scoring/optimiser.h"

#include "scoring/candidatepool.h"
#include "scoring/flightbatch.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int PopulationSize = 100;
constexpr int EliteSize = 10;
constexpr int FreshPerGeneration = 10;
constexpr int Generations = 250;
constexpr int TournamentSize = 5;
constexpr int ShiftPercent = 10;

// Scores candidates on the pool: several at a time in a FlightBatch, or one at a time with
// the exact formulas.
class CandidateScorer
{
public:
    CandidateScorer(const FlightStart &start, const OptimiserSettings &settings, const FlightScorer &scorer)
        : m_start(start), m_exact(settings.arithmetic == OptimiserSettings::Arithmetic::Exact), m_scorer(scorer),
          m_pool(settings.threads > 0 ? settings.threads : std::max(1, QThread::idealThreadCount())),
          m_batches(size_t(m_pool.threads())), m_rows(size_t(m_pool.threads()))
    {
    }

    // Scores candidates[first ..] in place, marking scored[i] for each one done; finished(count)
    // hears of the count done so far and stops the scoring by returning false.
    void score(std::vector<ScoredProfile> &candidates, int first, std::vector<char> &scored,
               const std::function<bool(int count)> &finished)
    {
        const int count = int(candidates.size()) - first;
        scored.assign(candidates.size(), 0);
        if (count <= 0)
            return;
        // Batches as full as the threads allow: a few batches per thread balance uneven flights.
        const int threads = m_pool.threads();
        const int perJob = std::clamp((count + threads - 1) / threads, 1, int(FlightBatch::Lanes));
        const int jobs = (count + perJob - 1) / perJob;
        const auto job = [&](int index, int thread) {
            const int begin = first + index * perJob;
            const int end = std::min(begin + perJob, first + count);
            if (m_exact) {
                for (int c = begin; c < end; ++c) {
                    const FlightPath path = simulateFlightPath(m_start, candidates[size_t(c)].profile.data(),
                                                               m_rows[size_t(thread)]);
                    candidates[size_t(c)].score = ranked(m_scorer(path));
                }
            } else {
                const double *profiles[FlightBatch::Lanes] = {};
                for (int c = begin; c < end; ++c)
                    profiles[c - begin] = candidates[size_t(c)].profile.data();
                FlightBatch &batch = m_batches[size_t(thread)];
                batch.fly(m_start, profiles, end - begin);
                for (int c = begin; c < end; ++c)
                    candidates[size_t(c)].score = ranked(m_scorer(batch.path(c - begin)));
            }
            for (int c = begin; c < end; ++c)
                scored[size_t(c)] = 1;
        };
        m_pool.run(jobs, job, [&](int done) { return finished(std::min(done * perJob, count)); });
    }

private:
    // A score that is not a number ranks below every other.
    static double ranked(double score)
    {
        return std::isnan(score) ? -std::numeric_limits<double>::infinity() : score;
    }

    const FlightStart &m_start;
    const bool m_exact;
    const FlightScorer &m_scorer;
    CandidatePool m_pool;
    std::vector<FlightBatch> m_batches;
    std::vector<FlightRows> m_rows;
};

void sortByScore(std::vector<ScoredProfile> &population)
{
    // Stable, so that equal scores keep their order on every platform.
    std::stable_sort(population.begin(), population.end(),
                     [](const ScoredProfile &a, const ScoredProfile &b) { return a.score > b.score; });
}

// The first of five random members unless a later draw scores strictly higher.
const ScoredProfile &tournament(const std::vector<ScoredProfile> &population, RandomDraws &draws)
{
    const int size = int(population.size());
    int winner = draws.below(size);
    for (int i = 1; i < TournamentSize; ++i) {
        const int other = draws.below(size);
        if (population[size_t(other)].score > population[size_t(winner)].score)
            winner = other;
    }
    return population[size_t(winner)];
}

// Moves the scored candidates of from[first ..] to the end of to, in their order (their scores
// stay readable in from).
void keepScored(std::vector<ScoredProfile> &from, int first, const std::vector<char> &scored,
                std::vector<ScoredProfile> &to)
{
    for (size_t i = size_t(first); i < from.size(); ++i) {
        if (scored[i])
            to.push_back(std::move(from[i]));
    }
}

} // namespace

OptimiserResult optimiseFlight(const TrackSample &exit, const OptimiserSettings &settings,
                               const FlightScorer &scorer, const OptimiserProgressHook &progress)
{
    OptimiserResult result;
    const ProfileLayout layout = profileLayout(settings.simulationTime);
    if (!layout.error.isEmpty()) {
        result.error = layout.error;
        return result;
    }
    const AeroParameters &aero = settings.aero;
    const FlightStart start = flightStart(exit, aero, settings.bottom, layout.length);
    SeededDraws draws(settings.seed);
    CandidateScorer candidateScorer(start, settings, scorer);

    int value = 0;
    bool stopped = false;
    const auto report = [&](bool generationDone, double best) {
        if (progress && !progress({value, generationDone, best}))
            stopped = true;
        return !stopped;
    };
    std::vector<char> scored;
    // Scores candidates[first ..], one unit of work each, keeping the scored ones in population.
    const auto scoreInto = [&](std::vector<ScoredProfile> &candidates, int first,
                               std::vector<ScoredProfile> &population) {
        const int before = value;
        candidateScorer.score(candidates, first, scored, [&](int count) {
            value = before + count;
            return report(false, 0);
        });
        for (size_t i = size_t(first); i < candidates.size(); ++i)
            result.candidates += scored[i];
        keepScored(candidates, first, scored, population);
    };

    std::vector<ScoredProfile> population;
    std::vector<ScoredProfile> next;
    std::vector<ScoredProfile> children;
    population.reserve(PopulationSize);
    next.reserve(PopulationSize);
    children.reserve(PopulationSize);

    for (int i = 0; i < PopulationSize; ++i)
        children.push_back({0, randomProfile(layout.length, layout.firstLevel, aero.minLift, aero.maxLift, draws)});
    scoreInto(children, 0, population);

    for (int level = layout.firstLevel; level <= layout.lastLevel && !stopped; ++level) {
        for (int generation = 0; generation < Generations && !stopped; ++generation) {
            value += 10;
            if (!report(false, 0))
                break;
            sortByScore(population);
            next.assign(population.begin(), population.begin() + std::min(EliteSize, int(population.size())));
            double best = 0;
            for (const ScoredProfile &elite : next)
                best = std::max(best, elite.score);

            // Every draw of the generation, in order; then the scoring, which draws nothing.
            children.clear();
            if (level == layout.firstLevel) {
                for (int i = 0; i < FreshPerGeneration; ++i)
                    children.push_back(
                        {0, randomProfile(layout.length, layout.firstLevel, aero.minLift, aero.maxLift, draws)});
            }
            const int fresh = int(children.size());
            while (int(next.size() + children.size()) < PopulationSize) {
                const ScoredProfile &parent1 = tournament(population, draws);
                const ScoredProfile &parent2 = tournament(population, draws);
                children.emplace_back();
                LiftProfile &child = children.back().profile;
                crossProfiles(parent1.profile, parent2.profile, level, draws, child);
                if (draws.below(100) < ShiftPercent)
                    shiftProfile(child, level);
                bumpProfile(child, level, layout.firstLevel, aero.minLift, aero.maxLift, draws);
            }
            scoreInto(children, 0, next);
            // The label's best counts the elite and the bred children, not the fresh ones.
            for (size_t i = size_t(fresh); i < children.size(); ++i) {
                if (scored[i])
                    best = std::max(best, children[i].score);
            }
            population.swap(next);
            if (!report(true, best))
                break;
        }
    }

    result.cancelled = stopped;
    if (population.empty())
        return result;
    sortByScore(population);
    result.found = true;
    result.best = population.front();
    result.trajectory = simulateFlight(result.best.profile, exit, settings.bottom, aero);
    return result;
}
