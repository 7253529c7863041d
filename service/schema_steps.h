#pragma once
#include <span>
#include <string>
#include <variant>

namespace glintara::service {

// One numbered change of the tables, in SQLite's and PostgreSQL's words: step n takes a database
// from schema version n-1 to n. A released step is never edited; a change is a new step at the end.
struct SchemaStep {
    int version;
    const char *what; // for the log line
    const char *sqlite;
    const char *postgres;
};

std::span<const SchemaStep> schemaSteps();
// What this program writes: the last step's version.
int schemaVersion();

// The steps that bring a database at version `found` to schemaVersion() (none when it is there),
// or the one-line reason to refuse a database this program does not know.
std::variant<std::span<const SchemaStep>, std::string> stepsFrom(int found);

// One line on stderr for a step that has been committed.
void logSchemaStep(const SchemaStep &step);

} // namespace glintara::service
