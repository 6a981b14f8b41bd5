// Replays files through the fuzz targets with the ordinary compiler, so the test suite (and its
// sanitizer run) checks every seed and every input a fuzzer once crashed on:
//
//     nestwork_fuzz_replay --all fuzz          every fuzz/corpus/<target>/* and fuzz/regressions/<target>/*
//     nestwork_fuzz_replay scene FILE...       the given files through one target
//
// Prints one line per target and exits 0 when every file went through and, with --all, every
// seed was read as a good file (seeds are the project's own files: one refused means a reader or
// the corpus went wrong). A crash is a finding, and the sanitizers' report says where.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzReaders.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Files of a folder (not recursive), sorted so that runs are repeatable.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs every file through the target; the files the reader accepted.
std::vector<fs::path> Replay(const nestwork_fuzz::Target& target, const std::vector<fs::path>& files) {
    std::vector<fs::path> accepted;
    for (const fs::path& file : files) {
        const std::vector<uint8_t> bytes = Bytes(file);
        if (target.run(bytes.data(), bytes.size())) accepted.push_back(file);
    }
    return accepted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--all") {
        const fs::path root = argv[2];
        int total = 0, status = 0;
        for (const nestwork_fuzz::Target& target : nestwork_fuzz::Targets()) {
            const std::vector<fs::path> seeds = FilesIn(root / "corpus" / target.name);
            const std::vector<fs::path> regressions = FilesIn(root / "regressions" / target.name);
            if (seeds.empty()) {
                std::fprintf(stderr, "fuzz target '%s' has no seed corpus in %s\n", target.name,
                             (root / "corpus" / target.name).c_str());
                status = 1;
            }
            const std::vector<fs::path> goodSeeds = Replay(target, seeds);
            const std::vector<fs::path> goodRegressions = Replay(target, regressions);
            std::printf("%-18s %4zu seeds (%zu read), %4zu regressions (%zu read as good files)\n",
                        target.name, seeds.size(), goodSeeds.size(), regressions.size(),
                        goodRegressions.size());
            for (const fs::path& seed : seeds)
                if (std::find(goodSeeds.begin(), goodSeeds.end(), seed) == goodSeeds.end()) {
                    std::fprintf(stderr, "seed %s was refused by its reader\n", seed.c_str());
                    status = 1;
                }
            total += static_cast<int>(seeds.size() + regressions.size());
        }
        std::printf("replayed %d files\n", total);
        return status;
    }
    if (argc >= 3) {
        const nestwork_fuzz::Target* target = nestwork_fuzz::FindTarget(argv[1]);
        if (!target) {
            std::fprintf(stderr, "no fuzz target '%s'\n", argv[1]);
            return 2;
        }
        std::vector<fs::path> files;
        for (int i = 2; i < argc; ++i) {
            if (fs::is_directory(argv[i]))
                for (const fs::path& f : FilesIn(argv[i])) files.push_back(f);
            else
                files.push_back(argv[i]);
        }
        const size_t good = Replay(*target, files).size();
        std::printf("%s: replayed %zu files, %zu read as good files\n", target->name, files.size(), good);
        return 0;
    }
    std::fprintf(stderr, "usage: %s --all FUZZ_FOLDER | %s TARGET FILE_OR_FOLDER...\ntargets:\n", argv[0],
                 argv[0]);
    for (const nestwork_fuzz::Target& t : nestwork_fuzz::Targets())
        std::fprintf(stderr, "  %-18s %s\n", t.name, t.what);
    return 2;
}
