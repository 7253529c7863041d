#include "game/shell/app_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "game/config/level_for.h"
#include "base/number_text.h"
#include "base/whole_number.h"
#include "game/config/pick_look.h"
#include "game/shell/cards.h"
#include "game/shell/huds.h"
#include "game/shell/markup.h"
#include "game/view/board_fit.h"
#include "generated/version.h"

namespace glintara {
namespace {

// The shell's timers, in ms from start-up or from the event, unless named otherwise.
constexpr int kAutoDailyAfter = 1900;  // start-up: the meta layer may open its daily gift if the map still shows
constexpr int kSplashOutAt = 1200;     // start-up: the splash starts to fade (at once with the debug flag),
constexpr int kSplashGoneAt = 1700;    // and is removed once the fade has run;
constexpr int kDebugSplashGoneAt = 50; // with the debug flag, one short tick after its fade class
constexpr double kMaxFrameStep = 0.05; // seconds: after a stall the board moves on by no more than this
constexpr int kBusyPoll = 150;         // while the board moves, the level is judged again this often
constexpr int kLoseCardAfter = 500;    // loss found: the lose card
constexpr int kBonusAfter = 700;       // win found: the win word shows alone, then the bonus plays
constexpr int kFirstStarAt = 250;      // results card: one star sound per lit star,
constexpr int kStarEvery = 280;        // one after another

// Replaces every "./art/t" (a look's tile pictures) by the look's own folder.
std::string lookArt(std::string text, std::string_view folder, bool all) {
    const std::string from = "./art/t";
    const std::string to = std::string(folder) + "t";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        if (!all) break;
    }
    return text;
}

// An engine text with its <b> parts kept bold and everything else escaped.
std::string boldText(std::string_view text) {
    std::string out = escapeHtml(text);
    for (auto [from, to] : {std::pair{"&lt;b&gt;", "<b>"}, std::pair{"&lt;/b&gt;", "</b>"}}) {
        for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at))
            out.replace(at, std::string_view(from).size(), to);
    }
    return out;
}

std::string px(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fpx", v);
    return text;
}

std::string percent(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", v);
    return text;
}

} // namespace

AppShell::AppShell(const GameConfig &base, const MatchEngine &engine, ShellPorts ports, MetaLayer *meta)
    : config(pickLook(base, ports.storage)), engine(engine), p_(std::move(ports)), meta_(meta) {
    save = loadSave(p_.storage, saveKey(config), [this](int points) {
        if (meta_) meta_->points(points);
    });
    if (!p_.today) p_.today = todayKey;
    for (std::string_view c : config.colors) colourWords_.push_back(colourWord(c));
}

void AppShell::start(double width, double height, double ratio) {
    art = config.looks.empty() ? "./art/" : "./art/" + std::string(config.lookId) + "/";
    props = loadMapProps(p_.images, config);
    colours->board = std::string(config.board);
    colours->glow = "#ffffff";

    std::string base = p_.page.base();
    for (const char *name : {"ui-round", "btn-yellow", "btn-green", "btn-blue"})
        p_.page.styleVar(":root", "--" + std::string(name), "url(\"" + base + "art/" + name + ".webp\")");
    p_.synth.setSound(save.settings.sound);
    p_.synth.setMusic(save.settings.music);

    // The meta layer starts in a task of its own: its stored state, markup and timers would
    // make one long task of the module's start. Timers run in a hidden page too, and the
    // layer is ready before the HUD, which comes after the first frame.
    p_.clock.after(0, [this] { metaInit(); });

    resize(width, height, ratio);
    scrollToLevel(map, mapView(), save.top);
    step_ = [this](double now) { frame(now); };
    // The map's first picture is drawn in a task of its own, and the first animation frame
    // only hands it to the browser: drawing a fresh canvas and handing it over in one frame
    // make one long task on a phone. The HUD follows the frame that shows the picture.
    p_.clock.after(0, [this] {
        frame(p_.clock.now());
        hudAfterFirstFrame_ = true;
    });

    p_.clock.after(kAutoDailyAfter, [this] {
        if (mode == Screen::Map && meta_) meta_->autoDaily();
    });

    std::optional<std::string> stored = p_.storage.read(std::string(config.game) + ".debug");
    debug = p_.page.query().find("debug") != std::string::npos || stored == "1";

    startSplash();
    registerWorker();
}

void AppShell::metaInit() {
    if (!meta_) return;
    MetaHooks h;
    h.game = std::string(config.game);
    h.title = std::string(config.title);
    h.version = kVersion;
    h.slots = {{"board", "Boards", "board"}, {"sparkle", "Sparkles", "sparkle"}};
    h.apply = [this](std::string_view slot, const std::optional<LookItem> &item) {
        if (slot == "board") colours->board = item ? item->deep : std::string(config.board);
        if (slot == "sparkle") colours->glow = item ? item->accent : "#ffffff";
    };
    h.onOpen = [] {};
    h.onClose = [this] {
        if (mode == Screen::Map) renderMapHud();
    };
    meta_->init(std::move(h));
}

void AppShell::startSplash() {
    p_.clock.after(debug ? 0 : kSplashOutAt, [this] {
        p_.page.addClass("splash", "out");
        splashUp_ = false;
    });
    p_.clock.after(debug ? kDebugSplashGoneAt : kSplashGoneAt, [this] { p_.page.remove("splash"); });
}

void AppShell::registerWorker() {
    std::string host = p_.page.host();
    bool local = host.starts_with("localhost") || host.starts_with("127.");
    if (p_.page.offlineWorkers() && p_.page.protocol() == "https:" && !local) p_.page.registerWorker("./sw.js");
}

std::string_view AppShell::group() {
    if (!group_) group_ = p_.group ? p_.group() : ",";
    return *group_;
}

Level AppShell::levelFor(int n) const { return glintara::levelFor(config, n); }

Level AppShell::levelOf(int n, bool isDaily) const { return isDaily ? dailyLevel(config, p_.today()) : levelFor(n); }

MapView AppShell::mapView() const { return {W, H, save.top, clear_}; }

// The map shows its nodes only between the HUD's top items and its bottom buttons, which the
// page lays out: measured before each drawing, as fonts and the meta bar change their size.
void AppShell::measureMap() {
    clear_ = {};
    if (auto top = p_.page.extent("#hud .m3-top, #hud .m3-metabar")) clear_.top = (*top)[1] + 4;
    if (auto bottom = p_.page.extent("#hud .m3-bottom")) clear_.bottom = (*bottom)[0] - 4;
}

std::string AppShell::artPath(std::string_view path) const { return lookArt(std::string(path), art, false); }

// --- main loop and input

void AppShell::resize(double width, double height, double ratio) {
    W = width;
    H = height;
    dpr = std::min(2.0, ratio > 0 ? ratio : 1.0);
    p_.page.sizeCanvas(static_cast<int>(std::lround(W * dpr)), static_cast<int>(std::lround(H * dpr)), W, H);
    map.shown.reset(); // a resized canvas starts blank
    if (!play) return;
    play->layout(W, H, dpr, kHudTop, kHudBottom);
    if (fitBoard(W, H, kHudTop, kHudBottom).beside != beside_) renderPlayHud();
    if (coach_) showCoach(*coach_, coachAt_, coachTo_); // the board moved under it
}

void AppShell::frame(double now) {
    double dt = lastFrame_ < 0 ? 0 : std::min(kMaxFrameStep, (now - lastFrame_) / 1000);
    lastFrame_ = now;
    if (mode == Screen::Map) {
        if (mapDue(map, now)) {
            measureMap();
            drawMap(p_.canvas, map, MapScene{config, save, props, W, H, dpr, clear_, p_.page.fontsLoading(), splashUp_},
                    now);
        }
    } else if (play) {
        p_.canvas.setTransform(dpr, 0, 0, dpr, 0, 0);
        play->frame(p_.canvas, dt);
    }
    p_.clock.frame(step_);
    // The map HUD comes in the task after the first frame: its style, layout and font
    // look-ups in that frame would lengthen the first picture's hand-over by tens of ms. It is
    // measured, so laid out, in that task: left to the next frame, its layout and that frame's
    // paint and hand-over made one long task on a phone.
    if (std::exchange(hudAfterFirstFrame_, false))
        p_.clock.after(0, [this] {
            if (mode == Screen::Map) renderMapHud();
        });
}

void AppShell::pointer(Pointer kind, double x, double y, double now) {
    bool boardInput = mode == Screen::Play && play && !ended && !dialog_;
    switch (kind) {
    case Pointer::Down:
        p_.synth.unlock();
        if (dialog_) return;
        mapPress(map, x, y, now);
        if (boardInput) play->pointer(kind, x, y);
        break;
    case Pointer::Move:
        if (mode == Screen::Map) {
            if (!dialog_) mapMove(map, mapView(), y);
        } else if (boardInput) {
            play->pointer(kind, x, y);
        }
        break;
    case Pointer::Up:
        if (mode == Screen::Map) {
            MapTap tap = mapRelease(map, mapView(), x, y, now);
            if (tap.kind == MapTap::Open) showStart(tap.level);
            if (tap.kind == MapTap::Nope) p_.synth.play("nope");
        } else {
            map.drag.reset();
            if (boardInput) play->pointer(kind, x, y);
        }
        break;
    }
}

void AppShell::wheel(double deltaY) {
    if (mode == Screen::Map && !dialog_) mapWheel(map, mapView(), deltaY);
}

bool AppShell::key(std::string_view name, bool onBoard) {
    bool playing = mode == Screen::Play && play && !ended;
    if (name == "Escape") {
        if (dialog_) press(Act::Close);
        else if (playing && play->key(BoardKey::Back)) describeCursor(); // a picked gem is put back first
        else if (playing) press(Act::Pause);
        else return false;
        return true;
    }
    std::optional<BoardKey> k = boardKey(name);
    if (!k || !onBoard || !playing || dialog_) return false;
    play->key(*k);
    describeCursor();
    return true;
}

// The board takes the keyboard whenever a level starts.
void AppShell::boardFocus() {
    p_.page.attribute("game", "role", "application");
    p_.page.attribute("game", "tabindex", "0");
    describeCursor();
    p_.page.focus("#game");
}

// The board's accessible name says what lies under the cursor.
void AppShell::describeCursor() {
    if (!play) return;
    std::string name = "glintara board, " + cellName(play->board, play->cursor, colourWords_);
    if (play->view.sel == play->cursor) name += ", picked";
    if (play->hammerArmed) name += ", hammer ready";
    p_.page.attribute("game", "aria-label", name);
}

void AppShell::say(std::string_view text) { p_.page.html("say", escapeHtml(text)); }

// After a settled turn: the moves left and any goal that moved.
void AppShell::tellTurn() {
    TurnFacts now{play->moves(), play->goals()};
    std::string news = turnNews(said_, now, engine.moveWord, colourWords_, group());
    said_ = now;
    if (!news.empty()) say(news);
}

// --- screens

void AppShell::renderMapHud() {
    MapHud h;
    h.title = std::string(config.title);
    h.subtitle = std::string(config.subtitle);
    for (const Look &v : config.looks)
        if (v.id == config.lookId) h.lookName = std::string(v.name);
    h.stars = save.totalStars();
    h.top = save.top;
    h.streak = save.daily.streak;
    h.dailyDone = save.daily.last == p_.today();
    if (meta_) h.menu = meta_->menuHtml();
    p_.page.setClass("hud", "m3-maphud");
    p_.page.html("hud", mapHudHtml(h));
    measureMap();
}

void AppShell::renderPlayHud() {
    if (!play) return;
    PlayHud h;
    h.moves = play->moves();
    h.moveWord = std::string(engine.moveWord);
    for (const Goal &g : play->goals()) {
        int left = std::max(0, g.need - g.have);
        h.goals.push_back({lookArt(engine.goalIcon(g), art, true), g.have >= g.need,
                           g.kind == GoalKind::Score ? groupDigits(left, group()) : std::to_string(left)});
    }
    h = scoreBar(std::move(h), play->score(), play->board.lv.stars);
    h.score = groupDigits(play->score(), group());
    for (const Booster &b : engine.boosters) {
        auto stock = save.boost.find(std::string(b.id));
        h.boosters.push_back({std::string(b.id), std::string(b.icon), stock == save.boost.end() ? 0 : stock->second,
                              b.id == "hammer" && play->hammerArmed});
    }
    BoardFit fit = fitBoard(W, H, kHudTop, kHudBottom);
    beside_ = fit.beside;
    p_.page.setClass("hud", beside_ ? "m3-playhud beside" : "m3-playhud");
    if (beside_) p_.page.styleVar("#hud", "--col", px(fit.bx - 16));
    p_.page.html("hud", playHudHtml(h));
    p_.page.styleVar("#m3-fill", "--p", percent(h.fill));
    for (size_t k = 0; k < h.ticks.size(); ++k)
        p_.page.styleVar("#m3-t" + std::to_string(k), "--x", percent(h.ticks[k].x));
}

void AppShell::showDialog(std::string_view classes, std::string_view card) {
    dialog_ = true;
    p_.page.modal(true);
    p_.page.setClass("ui", "m3-modal");
    p_.page.html("ui", "<div class=\"m3-shade\"><div class=\"m3-card " + std::string(classes) +
                           "\" role=\"dialog\" aria-modal=\"true\" aria-labelledby=\"m3-heading\">" +
                           std::string(card) + "</div></div>");
    p_.page.focus("#ui .m3-card button");
}

void AppShell::hideDialog() {
    dialog_ = false;
    p_.page.setClass("ui", "hidden");
    p_.page.html("ui", "");
    p_.page.modal(false);
}

// The look's backdrop is drawn only in play: fetched when a level card opens (or a level starts
// without one), not with the first screen.
std::shared_ptr<Image> AppShell::scene() {
    if (!backdrop_ && !config.looks.empty()) backdrop_ = p_.images.load(art + "scene.webp");
    return backdrop_;
}

void AppShell::showStart(int n, bool isDaily) {
    scene();
    Level lv = levelOf(n, isDaily);
    LevelCard c;
    c.n = isDaily ? 0 : n;
    for (const Goal &g : lv.goals)
        c.goals.push_back({lookArt(engine.goalIcon(g), art, true), engine.goalText(g, group())});
    c.moves = lv.moves;
    c.moveWord = std::string(engine.moveWord);
    c.stars = isDaily ? 0 : save.levelStars(n);
    showDialog(isDaily ? "m3-levelcard daily" : "m3-levelcard", levelCardHtml(c));
}

void AppShell::showSettings() {
    showDialog("m3-settings", settingsCardHtml(save.settings.sound, save.settings.music, std::string(config.title),
                                               std::string(kVersion)));
}

// --- a level from start to end

PlayHooks AppShell::hooks() {
    PlayHooks h;
    h.changed = [this] { changed(); };
    h.boostUsed = [this](std::string_view id) { boostUsed(id); };
    h.sound = [this](std::string_view name, std::optional<double> n) { p_.synth.play(name, n.value_or(0)); };
    h.colors.assign(config.colors.begin(), config.colors.end());
    h.bg = {std::string(config.bg[0]), std::string(config.bg[1])};
    h.art = [this](std::string_view path) { return p_.images.load(artPath(path)); };
    h.colours = colours;
    h.scene = scene();
    return h;
}

void AppShell::start(int n, bool isDaily) {
    hideDialog();
    level = isDaily ? 0 : n;
    daily = isDaily;
    ended = false;
    mode = Screen::Play;
    ++run_;
    poll_ = 0;
    save.levelStarted();
    play = engine.start(levelOf(n, isDaily), hooks(), p_.offscreens, p_.random);
    play->layout(W, H, dpr, kHudTop, kHudBottom);
    renderPlayHud();
    boardFocus();
    said_ = {play->moves(), play->goals()};
    say("");
    coachDue_ = coachesAtStart(play->board.lv, isDaily, save);
    hideCoach();
    nextCoach();
    p_.synth.startMusic();
    p_.synth.play("start");
}

// --- coach marks

void AppShell::nextCoach() {
    while (!coachDue_.empty()) {
        Coach next = coachDue_.front();
        coachDue_.erase(coachDue_.begin());
        if (next == Coach::Swap) {
            if (auto hint = play->board.hint()) return showCoach(next, (*hint)[0], (*hint)[1]);
        } else if (auto cell = coachCell(play->board, next)) {
            return showCoach(next, *cell, std::nullopt);
        }
    }
}

// The swap lesson points from one cell of the hint to the other; the others at their cell.
// The first swap is learnt once it is made; the others are shown once.
void AppShell::showCoach(Coach c, Pos at, std::optional<Pos> to) {
    coach_ = c;
    coachAt_ = at;
    coachTo_ = to;
    coachMoves_ = play->moves();
    if (c != Coach::Swap) save.coachShown(coachName(c));
    Point a = play->view.pos(at.r, at.c);
    Point b = to ? play->view.pos(to->r, to->c) : a;
    bool above = a.y > H / 2;
    p_.page.styleVar("#coach", "--x", px((a.x + b.x) / 2));
    p_.page.styleVar("#coach", "--y", px(above ? std::min(a.y, b.y) : std::max(a.y, b.y)));
    p_.page.styleVar("#coach", "--cs", px(play->view.cs));
    p_.page.styleVar("#coach", "--x0", px(a.x));
    p_.page.styleVar("#coach", "--y0", px(a.y));
    p_.page.styleVar("#coach", "--dx", px(b.x - a.x));
    p_.page.styleVar("#coach", "--dy", px(b.y - a.y));
    std::string mark = std::string("<div class=\"m3-coach ") + (above ? "above" : "below") + "\" role=\"note\">";
    if (to) mark += "<i class=\"m3-coach-hand\" aria-hidden=\"true\"></i>";
    mark += "<p class=\"m3-coach-line\">" + escapeHtml(coachLine(c)) + "</p></div>";
    p_.page.setClass("coach", "");
    p_.page.html("coach", mark);
}

void AppShell::hideCoach() {
    coach_.reset();
    p_.page.setClass("coach", "hidden");
    p_.page.html("coach", "");
}

// After a settled turn: a lesson goes once a move has been made under it; a special gem
// made for the first time gets its own; the next one owed comes up.
void AppShell::coachAfterTurn() {
    std::optional<Pos> made = std::exchange(play->made, std::nullopt);
    if (coach_ && play->moves() < coachMoves_) {
        if (*coach_ == Coach::Swap) save.coachShown(coachName(Coach::Swap));
        hideCoach();
    }
    if (coach_) return;
    if (made && !save.coachSeen(coachName(Coach::Special))) return showCoach(Coach::Special, *made, std::nullopt);
    nextCoach();
}

void AppShell::changed() {
    if (ended || !play) return;
    renderPlayHud();
    if (play->busy()) {
        if (poll_) return;
        int token = poll_ = ++pollSeq_;
        int run = run_;
        p_.clock.after(kBusyPoll, [this, token, run] {
            if (poll_ != token) return;
            poll_ = 0;
            if (run == run_) changed();
        });
    } else if (play->won()) {
        ended = true;
        hideCoach();
        win();
    } else if (play->moves() <= 0) {
        ended = true;
        hideCoach();
        say("Out of " + std::string(engine.moveWord) + ".");
        int run = run_;
        p_.clock.after(kLoseCardAfter, [this, run] {
            if (run == run_) lose();
        });
    } else {
        tellTurn();
        coachAfterTurn();
        describeCursor();
    }
}

void AppShell::win() {
    p_.synth.play("win");
    play->word(play->moves() > 0 ? std::string(config.noun) + " rush!" : "Level complete!", true);
    int run = run_;
    p_.clock.after(kBonusAfter, [this, run] {
        if (run != run_) return;
        play->bonus([this, run] {
            if (run == run_) results();
        });
    });
}

void AppShell::results() {
    ResultsCard c;
    c.n = level;
    c.stars = play->stars();
    int score = play->score();
    c.score = groupDigits(score, group());
    if (daily) {
        save.dailyWon(score, p_.today());
    } else {
        std::vector<std::string_view> earned = save.levelWon(level, c.stars, score);
        std::string line;
        for (std::string_view id : earned)
            for (const Booster &b : engine.boosters)
                if (b.id == id) line += (line.empty() ? "+1 " : " +1 ") + std::string(b.icon);
        if (!line.empty()) c.reward = line;
    }
    p_.synth.stopMusic();
    if (meta_) {
        std::string title(config.title);
        if (daily)
            c.shareHtml = meta_->shareHtml("I scored " + groupDigits(score, group()) + " on today's " + title +
                                           " daily level. Same level for you. Can you beat me?");
        else if (c.stars == 3)
            c.shareHtml =
                meta_->shareHtml("3 stars on " + title + " level " + std::to_string(level) + "! Can you do it?");
    }
    showDialog("results win", resultsCardHtml(c));
    say((daily ? std::string("Daily level done! ") : "Level " + std::to_string(level) + " complete! ") +
        std::to_string(c.stars) + (c.stars == 1 ? " star." : " stars."));
    for (int k = 0; k < c.stars; ++k)
        p_.clock.after(kFirstStarAt + kStarEvery * k, [this, k] { p_.synth.play("star", k); });
}

void AppShell::lose() {
    p_.synth.play("lose");
    p_.synth.stopMusic();
    LoseCard c;
    c.daily = daily;
    c.moveWord = std::string(engine.moveWord);
    for (const Goal &g : play->goals()) {
        if (g.have >= g.need) continue;
        int left = g.need - g.have;
        c.left.push_back({lookArt(engine.goalIcon(g), art, true),
                          g.kind == GoalKind::Score ? groupDigits(left, group()) + " points" : std::to_string(left)});
    }
    showDialog("results lose", loseCardHtml(c));
}

void AppShell::toMap() {
    hideDialog();
    leavePlay();
    ++run_;
    poll_ = 0;
    p_.synth.stopMusic();
    scrollToLevel(map, mapView(), save.top);
    renderMapHud();
}

void AppShell::winNow() {
    if (!play) return;
    play->cheatWin();
    changed();
}

void AppShell::loseNow() {
    if (!play) return;
    play->setMoves(0);
    changed();
}

// The map is not played by keys on the canvas; its levels are reached by the HUD's buttons.
void AppShell::leavePlay() {
    mode = Screen::Map;
    map.shown.reset(); // the canvas shows the board
    play.reset();
    hideCoach();
    say("");
    p_.page.attribute("game", "role", "img");
    p_.page.attribute("game", "tabindex", "-1");
    p_.page.attribute("game", "aria-label", "glintara board");
}

// --- buttons

void AppShell::boost(std::string_view id) {
    if (play && !ended && !play->busy()) {
        auto stock = save.boost.find(std::string(id));
        std::optional<BoostResult> done;
        if (stock != save.boost.end() && stock->second > 0) done = play->boost(id);
        if (done == BoostResult::Used) boostUsed(id);
        renderPlayHud();
        // An armed hammer waits for a cell: the keyboard goes to the board to pick one.
        if (done == BoostResult::Armed) p_.page.focus("#game");
        describeCursor();
        return;
    }
    renderPlayHud();
}

void AppShell::boostUsed(std::string_view id) {
    save.boosterSpent(id);
    renderPlayHud();
}

void AppShell::setLook(std::string_view id) {
    p_.storage.write(lookKey(config), id);
    p_.page.reload();
}

void AppShell::click(const Action &act) {
    if (act.a.empty()) return;
    press(parseAct(act.a), act);
}

// An action the shell does not know still clicks, as any button does.
void AppShell::press(std::optional<Act> what, const Action &act) {
    p_.synth.unlock();
    p_.synth.play("ui");
    if (!what) return;
    switch (*what) {
    case Act::Play: showStart(save.top); break;
    case Act::Go:
        if (std::optional<int> n = wholeNumber(act.n, 1, std::numeric_limits<int>::max())) start(*n);
        break;
    case Act::Daily: showStart(0, true); break;
    case Act::GoDaily: start(0, true); break;
    case Act::Close:
        if (mode == Screen::Play && !ended) hideDialog();
        else toMap();
        break;
    case Act::Next:
        hideDialog();
        leavePlay();
        ++run_;
        poll_ = 0;
        renderMapHud();
        scrollToLevel(map, mapView(), save.top);
        showStart(save.top);
        break;
    case Act::Retry: start(level); break;
    case Act::Pause:
        if (mode == Screen::Play && play && !ended) showDialog("m3-pause", pauseCardHtml(daily));
        break;
    case Act::Map: toMap(); break;
    case Act::Settings: showSettings(); break;
    case Act::How: {
        std::vector<std::string> paragraphs;
        for (std::string_view text : engine.how) paragraphs.push_back(boldText(text));
        showDialog("m3-howto", howCardHtml(paragraphs));
        break;
    }
    case Act::Toggle:
        save.toggle(act.k);
        p_.synth.setSound(save.settings.sound);
        p_.synth.setMusic(save.settings.music);
        if (!save.settings.music) p_.synth.stopMusic();
        showSettings();
        // Keep the keyboard on the switch just pressed.
        if (act.k == "sound" || act.k == "music") p_.page.focus("#ui [data-k=" + act.k + "]");
        break;
    case Act::Looks: {
        std::vector<LookTile> tiles;
        for (const Look &v : config.looks)
            tiles.push_back({std::string(v.id), std::string(v.name), std::string(audienceLabel(v.audience)),
                             v.id == config.lookId});
        showDialog("m3-lookcard", looksCardHtml(tiles));
        break;
    }
    case Act::SetLook: setLook(act.v); break;
    case Act::Boost: boost(act.b); break;
    }
}

} // namespace glintara
