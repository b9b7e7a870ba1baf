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

// A bred child as the generation's draws made it: its parents, then the draws that crossing and
// bumping take, in their order. Applying them needs no generator, so the profile work can go to
// the thread that flies the child while the draws stay in their one order.
struct Breeding
{
    int parent1 = 0; // the slots of the parents' profiles
    int parent2 = 0;
    bool shifted = false;
    int draws[3] = {}; // the crossing's, then the bump's two
};

// Hands out recorded draws in their order.
class RecordedDraws : public RandomDraws
{
public:
    explicit RecordedDraws(const int *draws) : m_draws(draws) {}
    int draw() override { return *m_draws++; }

private:
    const int *m_draws;
};

// A member of a population: its score and the slot of its profile.
struct Member
{
    double score = 0;
    int slot = 0;
};

// What a generation scores: a fresh profile already in its slot, or a child to breed into it.
struct Candidate
{
    int slot = 0;
    bool bred = false;
    Breeding breeding;
    double score = 0;
    bool scored = false;
};

// Builds (for bred candidates) and scores candidates on the pool: several at a time in a
// FlightBatch, or one at a time with the exact formulas.
class CandidateScorer
{
public:
    CandidateScorer(const FlightStart &start, const OptimiserSettings &settings, const ProfileLayout &layout,
                    const FlightScorer &scorer, std::vector<LiftProfile> &store)
        : m_start(start), m_settings(settings), m_layout(layout), m_scorer(scorer), m_store(store),
          m_pool(settings.threads > 0 ? settings.threads : std::max(1, QThread::idealThreadCount())),
          m_batches(size_t(m_pool.threads())), m_rows(size_t(m_pool.threads()))
    {}

    // Scores the candidates in place, bred ones at `level`; finished(count) hears of the count
    // done so far and stops the scoring by returning false.
    void score(std::vector<Candidate> &candidates, int level, const std::function<bool(int count)> &finished)
    {
        const int count = int(candidates.size());
        if (count == 0)
            return;
        // As full batches as the threads allow; several per thread balance uneven flights.
        const int threads = m_pool.threads();
        const int perJob = std::clamp((count + threads - 1) / threads, 1, int(FlightBatch::Lanes));
        const int jobs = (count + perJob - 1) / perJob;
        const auto job = [&](int index, int thread) {
            const int begin = index * perJob;
            const int end = std::min(begin + perJob, count);
            const double *profiles[FlightBatch::Lanes] = {};
            for (int c = begin; c < end; ++c) {
                Candidate &candidate = candidates[size_t(c)];
                if (candidate.bred)
                    breed(candidate, level);
                profiles[c - begin] = m_store[size_t(candidate.slot)].data();
            }
            if (m_settings.arithmetic == OptimiserSettings::Arithmetic::Exact) {
                for (int c = begin; c < end; ++c) {
                    const FlightPath path =
                        simulateFlightPath(m_start, profiles[c - begin], m_rows[size_t(thread)]);
                    candidates[size_t(c)].score = ranked(m_scorer(path));
                }
            } else {
                FlightBatch &batch = m_batches[size_t(thread)];
                batch.fly(m_start, profiles, end - begin, m_settings.isa);
                for (int c = begin; c < end; ++c)
                    candidates[size_t(c)].score = ranked(m_scorer(batch.path(c - begin)));
            }
            for (int c = begin; c < end; ++c)
                candidates[size_t(c)].scored = true;
        };
        m_pool.run(jobs, job, [&](int done) { return finished(std::min(done * perJob, count)); });
    }

private:
    void breed(const Candidate &candidate, int level)
    {
        const Breeding &b = candidate.breeding;
        LiftProfile &child = m_store[size_t(candidate.slot)];
        RecordedDraws draws(b.draws);
        crossProfiles(m_store[size_t(b.parent1)], m_store[size_t(b.parent2)], level, draws, child);
        if (b.shifted)
            shiftProfile(child, level);
        bumpProfile(child, level, m_layout.firstLevel, m_settings.aero.minLift, m_settings.aero.maxLift,
                    draws);
    }

    // A score that is not a number ranks below every other.
    static double ranked(double score)
    {
        return std::isnan(score) ? -std::numeric_limits<double>::infinity() : score;
    }

    const FlightStart &m_start;
    const OptimiserSettings &m_settings;
    const ProfileLayout &m_layout;
    const FlightScorer &m_scorer;
    std::vector<LiftProfile> &m_store;
    CandidatePool m_pool;
    std::vector<FlightBatch> m_batches;
    std::vector<FlightRows> m_rows;
};

void sortByScore(std::vector<Member> &population)
{
    // Stable, so that equal scores keep their order on every platform.
    std::stable_sort(population.begin(), population.end(),
                     [](const Member &a, const Member &b) { return a.score > b.score; });
}

// The first of five random members unless a later draw scores strictly higher.
const Member &tournament(const std::vector<Member> &population, RandomDraws &draws)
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

    // Every profile lives in a slot for the whole run: a population's members and the
    // candidates bred from them never share one, and a generation frees the slots of the
    // members it drops.
    std::vector<LiftProfile> store(size_t(2 * PopulationSize), LiftProfile(size_t(layout.length)));
    std::vector<int> freeSlots;
    for (int s = int(store.size()) - 1; s >= 0; --s)
        freeSlots.push_back(s);
    const auto takeSlot = [&] {
        const int s = freeSlots.back();
        freeSlots.pop_back();
        return s;
    };
    CandidateScorer candidateScorer(start, settings, layout, scorer, store);

    int value = 0;
    bool stopped = false;
    const auto report = [&](bool generationDone, double best) {
        if (!stopped && progress && !progress({value, generationDone, best}))
            stopped = true;
        return !stopped;
    };
    // Scores the candidates, one unit of work each, and appends the scored ones to population;
    // the slots of the others are freed.
    const auto scoreInto = [&](std::vector<Candidate> &candidates, int level,
                               std::vector<Member> &population) {
        const int before = value;
        candidateScorer.score(candidates, level, [&](int count) {
            value = before + count;
            return report(false, 0);
        });
        for (const Candidate &c : candidates) {
            if (c.scored) {
                population.push_back({c.score, c.slot});
                ++result.candidates;
            } else {
                freeSlots.push_back(c.slot);
            }
        }
    };
    const auto freshCandidate = [&] {
        Candidate c;
        c.slot = takeSlot();
        store[size_t(c.slot)] =
            randomProfile(layout.length, layout.firstLevel, aero.minLift, aero.maxLift, draws);
        return c;
    };

    std::vector<Member> population;
    std::vector<Member> next;
    std::vector<Candidate> candidates;
    population.reserve(PopulationSize);
    next.reserve(PopulationSize);
    candidates.reserve(PopulationSize);

    for (int i = 0; i < PopulationSize; ++i)
        candidates.push_back(freshCandidate());
    scoreInto(candidates, layout.firstLevel, population);

    for (int level = layout.firstLevel; level <= layout.lastLevel && !stopped; ++level) {
        for (int generation = 0; generation < Generations && !stopped; ++generation) {
            value += 10;
            if (!report(false, 0))
                break;
            sortByScore(population);
            const int elite = std::min(EliteSize, int(population.size()));
            next.assign(population.begin(), population.begin() + elite);
            double best = 0;
            for (const Member &m : next)
                best = std::max(best, m.score);

            // Every draw of the generation, in order; then the breeding and the scoring, which
            // draw nothing.
            candidates.clear();
            if (level == layout.firstLevel) {
                for (int i = 0; i < FreshPerGeneration; ++i)
                    candidates.push_back(freshCandidate());
            }
            const size_t fresh = candidates.size();
            while (int(next.size() + candidates.size()) < PopulationSize) {
                Candidate c;
                c.slot = takeSlot();
                c.bred = true;
                Breeding &b = c.breeding;
                b.parent1 = tournament(population, draws).slot;
                b.parent2 = tournament(population, draws).slot;
                b.draws[0] = draws.draw();                   // crossProfiles: the segment
                b.shifted = draws.below(100) < ShiftPercent; // shiftProfile draws nothing
                b.draws[1] = draws.draw();                   // bumpProfile: the knot,
                b.draws[2] = draws.draw();                   // then the height
                candidates.push_back(c);
            }
            scoreInto(candidates, level, next);
            // The label's best counts the elite and the bred children, not the fresh ones.
            for (size_t i = fresh; i < candidates.size(); ++i) {
                if (candidates[i].scored)
                    best = std::max(best, candidates[i].score);
            }
            // The members left out of the new population free their slots.
            for (size_t i = size_t(elite); i < population.size(); ++i)
                freeSlots.push_back(population[i].slot);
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
    result.best = {population.front().score, store[size_t(population.front().slot)]};
    result.trajectory = simulateFlight(result.best.profile, exit, settings.bottom, aero);
    return result;
}
