// Merges JSON objects of translation fragments into one object.
// Usage: halix-merge-json OUT IN...
// Fails on a fragment that is not an object of texts, and on a key defined twice.
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: halix-merge-json OUT [IN...]\n";
        return 2;
    }
    nlohmann::ordered_json merged = nlohmann::ordered_json::object();
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        nlohmann::ordered_json part;
        try {
            part = nlohmann::ordered_json::parse(in);
        } catch (const std::exception& e) {
            std::cerr << argv[i] << ": " << e.what() << "\n";
            return 1;
        }
        if (!part.is_object()) {
            std::cerr << argv[i] << ": not a JSON object\n";
            return 1;
        }
        for (auto it = part.begin(); it != part.end(); ++it) {
            if (!it.value().is_string()) {
                std::cerr << argv[i] << ": value of \"" << it.key() << "\" is not text\n";
                return 1;
            }
            if (merged.contains(it.key())) {
                std::cerr << argv[i] << ": key \"" << it.key() << "\" is defined twice\n";
                return 1;
            }
            merged[it.key()] = it.value();
        }
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << merged.dump(1, '\t') << "\n";
    return out ? 0 : 1;
}
