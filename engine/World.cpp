/*
 * Joins the four region tables into one list of rooms and proves its order before anyone uses it.
 * World::room finds a room by its id minus one, without a search, so a missing or misplaced room
 * must stop the construction.
 */
#include <stdexcept>
#include <string>

#include "engine/Rooms.h"

namespace zaldor {

namespace {

// Follows the order of RoomId: Cottage, id 1, is at index 0, and Victory, which is no room, is
// last at index 35.
constexpr const char* roomNames[] = {
    "Cottage",      "Signpost",       "DustyRoad",      "SmokerPath",   "Brook",
    "Footbridge",   "CastleWall",     "EmptyCrossroads", "FencerHut",   "FortCrossroads",
    "Fort",         "SmallBridge",    "TreeMeadow",     "TownRoad",     "Market",
    "FishingStall", "StonePath",      "SmallCrossroads", "Bookshop",    "BeeMeadow",
    "ForestPath",   "BearClearing",   "ForestCrossroads", "DeepForest", "DeadEnd",
    "Lodge",        "HollowTree",     "ForestEdge",     "RoadBend",     "ThornRoad",
    "Dump",         "KeyTreeBridge",  "Fisherman",      "CastleEdge",   "CastleGate",
    "Victory",
};

}  // namespace

const char* roomName(RoomId id) {
    const int index = static_cast<int>(id) - 1;
    if (index < 0 || index >= static_cast<int>(std::size(roomNames))) return "?";
    return roomNames[index];
}

World::World() {
    for (auto* region : {&westernRooms, &townRooms, &forestRooms, &castleRooms})
        for (Room& room : region()) rooms_.push_back(std::move(room));
    if (rooms_.size() != roomCount)
        throw std::logic_error("the world holds " + std::to_string(rooms_.size()) + " rooms");
    // A swapped or repeated room fails here: index 27 must hold id 28, the ForestEdge.
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (static_cast<std::size_t>(rooms_[i].id) != i + 1)
            throw std::logic_error(std::string("room ") + roomName(rooms_[i].id) +
                                   " is out of place");
}

const World& world() {
    // Built on the first call, then shared by every later one.
    static const World built;
    return built;
}

}  // namespace zaldor
