/*
 * Turns typed reads and writes of the game's saved items into calls on the engine's settings
 * store. Each item accessor builds its full key with getKeyName and passes it to getValue or
 * setValue, where the type of the second argument picks the overload and with it the kind of store
 * call. Writes are flushed inside those overloads, so the item setters need no flush of their own.
 * Changing the prefix or an item name leaves values saved under the old key unread.
 */
#include "Utils/PrivateUserDefault.h"

#include "Utils/CommonFunction.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

namespace {

constexpr const char* kKeyPrefix = "Wexolo";

// The store has no 64-bit slot: the low 32 bits go into its integer (read back sign-extended).
int32_t lowBits(int64_t value) {
    // Going through unsigned makes the cut modulo 2^32: 3000000000 becomes -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

std::string PrivateUserDefault::getKeyName(const std::string& name) {
    return std::string(kKeyPrefix) + "_" + name;
}

std::string PrivateUserDefault::getKeyName(const std::string& format, int n) {
    // The number goes in before the prefix, so kNormalBestScore with rank 2 gives
    // "Wexolo_BestScore_Point_2".
    return getKeyName(CommonFunction::formatIntPattern(format, n));
}

std::string PrivateUserDefault::getValue(const std::string& key, const std::string& defaultValue) {
    return UserDefault::getInstance()->getStringForKey(key, defaultValue);
}

// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and beats the conversion to std::string. A null default counts as the empty
// string.
std::string PrivateUserDefault::getValue(const std::string& key, const char* defaultValue) {
    return getValue(key, std::string(defaultValue ? defaultValue : ""));
}

bool PrivateUserDefault::getValue(const std::string& key, bool defaultValue) {
    return UserDefault::getInstance()->getBoolForKey(key, defaultValue);
}

int64_t PrivateUserDefault::getValue(const std::string& key, int64_t defaultValue) {
    // The default is cut like a stored value, so a default of 2^32 + 5 comes back as 5 too.
    return UserDefault::getInstance()->getIntegerForKey(key, lowBits(defaultValue));
}

int PrivateUserDefault::getValue(const std::string& key, int defaultValue) {
    return UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
}

float PrivateUserDefault::getValue(const std::string& key, float defaultValue) {
    return UserDefault::getInstance()->getFloatForKey(key, defaultValue);
}

void PrivateUserDefault::setValue(const std::string& key, const std::string& value) {
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey(key, value);
    store->flush();
}

// Needed for the same reason as the getter's overload: a literal would otherwise be stored as
// true.
void PrivateUserDefault::setValue(const std::string& key, const char* value) {
    setValue(key, std::string(value ? value : ""));
}

void PrivateUserDefault::setValue(const std::string& key, bool value) {
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(key, value);
    store->flush();
}

void PrivateUserDefault::setValue(const std::string& key, int64_t value) {
    // lowBits returns a 32-bit int, so this reaches the int overload, which stores and flushes,
    // and does not call itself.
    setValue(key, lowBits(value));
}

void PrivateUserDefault::setValue(const std::string& key, int value) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(key, value);
    store->flush();
}

void PrivateUserDefault::setValue(const std::string& key, float value) {
    UserDefault* store = UserDefault::getInstance();
    store->setFloatForKey(key, value);
    store->flush();
}

int PrivateUserDefault::getPlayCount() {
    return getValue(getKeyName(kPlayCount), 0);
}

void PrivateUserDefault::setPlayCount(int count) {
    setValue(getKeyName(kPlayCount), count);
}

int PrivateUserDefault::getLastViewDateMoreApps() {
    return getValue(getKeyName(kLastViewDateMoreApps), 0);
}

void PrivateUserDefault::setLastViewDateMoreApps(int time) {
    setValue(getKeyName(kLastViewDateMoreApps), time);
}

int64_t PrivateUserDefault::getNormalBestScore(int rank) {
    // The typed zero picks the 64-bit overload; a plain 0 would pick the int one.
    return getValue(getKeyName(kNormalBestScore, rank), int64_t{0});
}

void PrivateUserDefault::setNormalBestScore(int rank, int64_t score) {
    // Ranks are independent keys: writing rank 1 shifts nothing, so the caller moves the lower
    // ranks itself.
    setValue(getKeyName(kNormalBestScore, rank), score);
}

int64_t PrivateUserDefault::getPremiumBestScore(int rank) {
    return getValue(getKeyName(kPremiumBestScore, rank), int64_t{0});
}

void PrivateUserDefault::setPremiumBestScore(int rank, int64_t score) {
    setValue(getKeyName(kPremiumBestScore, rank), score);
}

int PrivateUserDefault::getCurrentStage() {
    return getValue(getKeyName(kCurrentStage), 0);
}

void PrivateUserDefault::setCurrentStage(int stage) {
    setValue(getKeyName(kCurrentStage), stage);
}

int PrivateUserDefault::getUnlockedStage() {
    return getValue(getKeyName(kUnlockedStage), 0);
}

void PrivateUserDefault::setUnlockedStage(int stage) {
    setValue(getKeyName(kUnlockedStage), stage);
}

int PrivateUserDefault::getShowAdTime() {
    return getValue(getKeyName(kShowAdTime), 0);
}

void PrivateUserDefault::setShowAdTime(int time) {
    setValue(getKeyName(kShowAdTime), time);
}

bool PrivateUserDefault::getSound() {
    return getValue(getKeyName(kSound), true);
}

void PrivateUserDefault::setSound(bool on) {
    setValue(getKeyName(kSound), on);
}

int PrivateUserDefault::getSelectionMode() {
    return getValue(getKeyName(kSelectionMode), 0);
}

void PrivateUserDefault::setSelectionMode(int mode) {
    setValue(getKeyName(kSelectionMode), mode);
}

int PrivateUserDefault::getStageStar(int stage) {
    return getValue(getKeyName(kStageStar, stage), 0);
}

void PrivateUserDefault::setStageStar(int stage, int stars) {
    // Replaces the old count even when that was higher; a caller that wants the best kept compares
    // first.
    setValue(getKeyName(kStageStar, stage), stars);
}
