#pragma once

#include "content_rules.hpp"
#include "platform/content/content_requirements.hpp"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace engine {
class ResourceStore;
}

namespace lint {

// Every requirement the code declared, checked against the files, the dialog table and the
// atlases; one finding per requirement the content does not meet, naming the code that asks.
std::vector<Finding>
checkRequirements(const std::vector<engine::ContentRequirements::Merged>& requirements,
                  const std::vector<ContentFile>& files, const nlohmann::json& dialogs,
                  engine::ResourceStore& resources, const std::string& contentRoot);

// The dialog table's list for a room: "apt_2" reads "dialogs_2".
std::string dialogListOf(const std::string& room);

const ContentFile* findTemplate(const std::vector<ContentFile>& files, const std::string& name);

// Tags and names of a file's objects, including those of the templates it places.
void collectNames(const std::vector<ContentFile>& files, const ContentFile& file,
                  std::set<std::string>& tags, std::set<std::string>& names, int depth = 0);

} // namespace lint
