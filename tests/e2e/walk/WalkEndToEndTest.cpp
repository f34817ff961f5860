// One walk through the real program as a person takes it, on a private
// desktop (Xvfb, openbox, a session bus with an unlocked keyring, a tray):
// the first launch on a fresh home and the welcome tour to its end, its
// try-it taken (Control tapped twice hides the palette, twice again
// shows the list, and the show after brings the tour back at its next
// page); texts, a link and an image copied in another program; the palette
// opened by a double tap of Control over a window of the test's own,
// searched, and a text pasted into that window; Ctrl+K and Pin; every
// Settings page, the appearance switched to Dark and back to Light with
// Settings open, every symbol following; Ctrl+D on the image, a mark drawn
// with the pointer and Ctrl+S; the Calendar tab and its settings, the
// Google sign-in set up there and started on a computer without a browser,
// in the settings and in the tab;
// Reminders connected and a reminder added; and Quit from the tray menu.
//
// Keys and the pointer arrive through XTest, as hands make them. What each
// step shows is read from the accessible elements of the program's windows
// (names and places, as a screen reader reads them), and the walk clicks
// only what it found that way. After the quit, the history on disk holds
// every item as it was copied, apart from the ones the walk changed.
#include "e2e/walk/WalkEndToEndTest.h"

namespace stashwell::walktest {
namespace {

// The titles of the welcome tour's pages, in order.
const QStringList tourTitles{
    QStringLiteral("You're in. Welcome to Stashwell"),
    QStringLiteral("Stashwell pastes for you"),
    QStringLiteral("One click: make screenshots instant"),
    QStringLiteral("Now try it: double-tap Ctrl"),
    QStringLiteral("Do more with a screenshot"),
    QStringLiteral("Find anything, undo anything"),
    QStringLiteral("Your meetings, one key away"),
    QStringLiteral("Save what you paste often"),
    QStringLiteral("A few keys to remember"),
};

// Every Settings page, by its sidebar row, with a control only that page shows.
const std::vector<std::pair<QString, QString>> settingsPages{
    {QStringLiteral("General"), QStringLiteral("Appearance")},
    {QStringLiteral("Clipboard"), QStringLiteral("Add an application")},
    {QStringLiteral("Screenshots"), QStringLiteral("Choose the screenshot folder")},
    {QStringLiteral("Calendar"), QStringLiteral("Add Google Account")},
    {QStringLiteral("Privacy"), QStringLiteral("Share anonymous usage stats")},
    {QStringLiteral("Guide"), QStringLiteral("Open and close")},
    {QStringLiteral("About"), QStringLiteral("Everything you copy, ready when you need it.")},
};

}  // namespace

void WalkEndToEndTest::launchOnAFreshHome() {
    platform = testsupport::makeLinuxPlatformIn(data.path());
    preferences = std::make_unique<Preferences>(*platform->userDefaults);
    delegate = testsupport::launchShell(*platform, *preferences, data.path());
    ASSERT_TRUE(delegate) << "the program did not launch";
    // As the program's own entry point does when it is asked to end.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, delegate.get(),
                     [this] { delegate->willTerminate(); });
    ASSERT_TRUE(waitFor([this] { return paletteHasKeys(); })) << "the first launch showed no palette";
    EXPECT_TRUE(waitFor([this] { return shows(tourTitles[0]) && shows(QStringLiteral("Skip")); }))
        << "the first launch did not start the welcome tour; " << screen();
}

void WalkEndToEndTest::takeTheWelcomeTour() {
    for (qsizetype step = 0; step < tourTitles.size(); ++step) {
        SCOPED_TRACE(tourTitles[step].toStdString());
        ASSERT_TRUE(waitFor([&] { return shows(tourTitles[step]); })) << screen();
        // The tour names the keys of this keyboard: Ctrl, never the
        // Command key's ⌘, neither in its texts nor as a page's picture.
        EXPECT_FALSE(showsWhere([](const QString& name) { return name.contains(u'⌘'); })) << screen();
        for (SymbolTile* tile : window().findChild<OnboardingView*>()->page()->findChildren<SymbolTile*>()) {
            if (!tile->isVisible()) continue;
            SymbolTile command(QStringLiteral("command"), QColor(), tile->sizeHint().width());
            const QImage shown = tile->grab().toImage();
            command.resize(tile->size());
            // Only the glyph is compared: the same shape in white on any tint.
            const auto glyph = [](const QImage& image) {
                QImage mask(image.size(), QImage::Format_Mono);
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        mask.setPixel(x, y,
                                      qGray(image.pixel(x, y)) > 240 && qAlpha(image.pixel(x, y)) > 200);
                return mask;
            };
            EXPECT_TRUE(glyph(shown) != glyph(command.grab().toImage())) << "the page shows the ⌘ glyph";
        }
        if (tourTitles[step] == QStringLiteral("Now try it: double-tap Ctrl")) {
            // Doing what the page says puts the palette away; doing it again
            // shows the list the page promises. The show after that brings
            // the tour back at its next page, which the walk goes on from.
            const auto hideAndShow = [this] {
                doubleTapControl();
                ASSERT_TRUE(waitFor([this] { return paletteGone(); }))
                    << "the double tap did not hide the palette";
                doubleTapControl();
                ASSERT_TRUE(waitFor([this] { return paletteHasKeys(); }))
                    << "the double tap did not show the palette";
            };
            ASSERT_NO_FATAL_FAILURE(hideAndShow());
            ASSERT_TRUE(waitFor([this] { return !model().overlay(); }))
                << "the try-it did not show the list; " << screen();
            ASSERT_NO_FATAL_FAILURE(hideAndShow());
            ASSERT_TRUE(waitFor([&] { return shows(tourTitles[step + 1]); }))
                << "the tour did not come back at its next page; " << screen();
            continue;
        }
        const bool last = step == tourTitles.size() - 1;
        ASSERT_NO_FATAL_FAILURE(
            click(last ? QStringLiteral("Start Using Stashwell") : QStringLiteral("Continue")));
    }
    ASSERT_TRUE(waitFor([this] { return !model().overlay() || paletteGone(); }))
        << "the tour did not end; " << screen();
    EXPECT_TRUE(preferences->get(pref::hasSeenWelcome));
    // Put away as a person does, with Escape, before working elsewhere.
    if (!paletteGone()) {
        hands.tap(XK_Escape);
        ASSERT_TRUE(waitFor([this] { return paletteGone(); })) << "Escape did not put the palette away";
    }
}

void WalkEndToEndTest::copyInAnotherProgram() {
    const std::vector<std::pair<QByteArray, QString>> copies{
        {"walk alpha note", {}},
        {"walk beta note", {}},
        {"https://example.com/walk", {}},
        {testsupport::documentPicturePNG(QSize(640, 400)), QStringLiteral("image/png")},
        {"walk gamma note", {}},
    };
    for (std::size_t i = 0; i < copies.size(); ++i) {
        testsupport::copyWithXclip(copies[i].first, copies[i].second);
        ASSERT_TRUE(waitFor([&] { return delegate->repository()->itemCount() == std::int64_t(i + 1); }))
            << "copy " << i << " was not recorded";
    }
    copied = itemsIn(*delegate->repository());
    const auto kinds = [this](marrowdeck::ContentType type) {
        return std::count_if(copied.begin(), copied.end(),
                             [&](const auto& entry) { return entry.second.contentType == type; });
    };
    EXPECT_EQ(kinds(marrowdeck::ContentType::text), 3);
    EXPECT_EQ(kinds(marrowdeck::ContentType::url), 1);
    ASSERT_EQ(kinds(marrowdeck::ContentType::image), 1);
    for (const auto& [id, item] : copied)
        if (item.contentType == marrowdeck::ContentType::image) imageID = id;
}

void WalkEndToEndTest::searchAndPasteIntoTheWindowInFront() {
    target = std::make_unique<OtherProgramWindow>(OtherProgramWindow::Options{});
    ASSERT_TRUE(target->start()) << "the window of the test's own never said it was up";
    ASSERT_TRUE(waitFor([this] {
        const std::optional<RunningApplication> inFront = platform->workspace->frontmostApplication();
        return inFront && inFront->processId != QCoreApplication::applicationPid();
    })) << "the window of the test's own never came to the front";
    ASSERT_TRUE(waitFor([this] { return platform->keyTap->isInstalled(); })) << "the program hears no keys";

    doubleTapControl();
    ASSERT_TRUE(waitFor([this] { return paletteHasKeys(); })) << "a double tap of Control opened no palette";
    EXPECT_TRUE(waitFor([this] {
        return showsWhere([](const QString& n) { return n.contains(u"walk gamma note"); });
    })) << "the newest copy is not listed; "
        << screen();

    hands.type("beta");
    ASSERT_TRUE(waitFor([this] {
        return showsWhere([](const QString& n) { return n.contains(u"walk beta note"); }) &&
               !showsWhere([](const QString& n) { return n.contains(u"walk alpha note"); });
    })) << "typing did not narrow the list to the beta note; "
        << screen();
    pastedID = itemWithText("walk beta note")->id;

    hands.tap(XK_Return);
    EXPECT_TRUE(waitFor([this] { return target->output().contains(QStringLiteral("TEXT:walk beta note")); }))
        << "the text did not arrive in the window in front: " << target->output().toStdString();
    ASSERT_TRUE(waitFor([this] { return paletteGone(); })) << "the palette stayed after the paste";
}

void WalkEndToEndTest::pinWithTheActions() {
    // The window manager gives the window in front the keys back a moment
    // after the palette leaves; a person's next tap comes after that.
    ASSERT_TRUE(waitFor([this] { return platform->workspace->frontmostApplication().has_value(); }));
    doubleTapControl();
    ASSERT_TRUE(waitFor([this] { return paletteHasKeys(); })) << "a double tap of Control opened no palette";
    ASSERT_TRUE(waitFor([this] { return model().search().selectedItem().has_value(); }));
    pinnedID = model().search().selectedItem()->id;
    const std::string title = *model().search().selectedItem()->text;

    hands.control(XK_k);
    ASSERT_TRUE(waitFor([this] { return shows(QStringLiteral("Pin")); }))
        << "Ctrl+K showed no Pin action; " << screen();
    hands.type("pin");
    ASSERT_TRUE(waitFor([this] {
        return model().actionsCard().filter().query() == u"pin" && shows(QStringLiteral("Pin"));
    })) << "typing did not search the actions; "
        << screen();
    hands.tap(XK_Return);
    EXPECT_TRUE(waitFor([this] { return shows(QStringLiteral("Pinned to Saved")); }))
        << "no word of the pin; " << screen();
    EXPECT_TRUE(waitFor([&] { return itemWithText(title) && itemWithText(title)->isPinned; }))
        << "not pinned";
}

void WalkEndToEndTest::visitEverySettingsPage() {
    hands.control(XK_comma);
    ASSERT_TRUE(waitFor([this] { return shows(QStringLiteral("Back to clipboard")); }))
        << "Ctrl+, did not open Settings; " << screen();
    for (const auto& [row, pageControl] : settingsPages) {
        SCOPED_TRACE(row.toStdString());
        ASSERT_NO_FATAL_FAILURE(click(row));
        ASSERT_TRUE(waitFor([&] { return control(row) && control(row)->checked; }))
            << "the row is not shown selected; " << screen();
        EXPECT_TRUE(withinReach(pageControl))
            << "\"" << pageControl.toStdString() << "\" is not within reach; " << screen();
    }
}

void WalkEndToEndTest::switchTheAppearance() {
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("General")));
    for (const auto& [segment, dark] :
         {std::pair(QStringLiteral("Dark"), true), std::pair(QStringLiteral("Light"), false)}) {
        SCOPED_TRACE(segment.toStdString());
        ASSERT_TRUE(withinReach(segment)) << screen();
        ASSERT_NO_FATAL_FAILURE(click(segment));
        ASSERT_TRUE(waitFor([&] { return Theme::of(front()).isDark() == dark; }))
            << "the palette is not drawn " << segment.toStdString();
        // Settings stay where the switch was made.
        EXPECT_TRUE(waitFor([&] {
            const auto chosen = control(segment);
            return shows(QStringLiteral("Back to clipboard")) && chosen &&
                   (chosen->checked || chosen->selected) && paletteHasKeys();
        })) << "the switch did not stay on the General page; "
            << screen();
        // The symbols drawn before the switch follow it.
        if (auto* settings = qobject_cast<SettingsPanel*>(&front())) {
            QList<QWidget*> drawnBefore{settings->backButton()};
            for (auto* remove : settings->findChildren<QToolButton*>(QStringLiteral("removeZone")))
                drawnBefore << remove;
            EXPECT_GE(drawnBefore.size(), 2) << "no time zones to remove; " << screen();
            for (QWidget* button : drawnBefore)
                EXPECT_TRUE(waitFor([button] { return symbolStandsOut(*button); }))
                    << "the symbol of \"" << button->accessibleName().toStdString()
                    << "\" is lost on its background";
        }
        if (!shows(QStringLiteral("Back to clipboard"))) {
            // Only while the switch still closes Settings: open them again.
            if (paletteGone()) doubleTapControl();
            ASSERT_TRUE(waitFor([this] { return paletteHasKeys(); }));
            hands.control(XK_comma);
            ASSERT_TRUE(waitFor([this] { return shows(QStringLiteral("Appearance")); })) << screen();
        }
    }
    hands.tap(XK_Escape);
    ASSERT_TRUE(waitFor([this] { return !shows(QStringLiteral("Back to clipboard")) && paletteHasKeys(); }))
        << "Escape did not close Settings; " << screen();
}

void WalkEndToEndTest::markUpTheImageAndSaveIt() {
    // Down the list to the picture, as far as it is.
    for (int rows = 0;
         rows < 8 && !(model().search().selectedItem() && model().search().selectedItem()->id == imageID);
         ++rows) {
        const auto before = model().search().selectedID();
        hands.tap(XK_Down);
        ASSERT_TRUE(waitFor([&] { return model().search().selectedID() != before; })) << "Down moved nowhere";
    }
    ASSERT_EQ(model().search().selectedItem()->id, imageID) << "the picture is not in the list; " << screen();

    hands.control(XK_d);
    ASSERT_TRUE(waitFor([this] { return shows(QStringLiteral("Screenshot being marked up")); }))
        << "Ctrl+D opened no editor; " << screen();
    auto* canvas = window().findChild<MarkupView*>()->canvas();
    const auto onScreen = [canvas](QPointF p) { return canvas->mapToGlobal(canvas->toView(p).toPoint()); };
    hands.moveTo(onScreen({100, 100}));
    hands.button(1, true);
    for (int step = 1; step <= 8; ++step)
        hands.moveTo(onScreen(QPointF(100, 100) + QPointF(300, 200) * step / 8.0));
    hands.button(1, false);
    ASSERT_TRUE(waitFor([this] {
        return model().markupSession().editor() &&
               model().markupSession().editor()->document().marks().size() == 1;
    })) << "the pointer drew nothing";

    const std::int64_t before = delegate->repository()->itemCount();
    hands.control(XK_s);
    EXPECT_TRUE(waitFor([&] { return delegate->repository()->itemCount() == before + 1; }))
        << "Ctrl+S kept no marked-up copy";
    // Saved and copied, the palette goes away by itself a moment later.
    EXPECT_TRUE(waitFor([this] { return paletteGone(); })) << "the palette stayed after Ctrl+S; " << screen();
}

void WalkEndToEndTest::openTheCalendarAndItsSettings() {
    ASSERT_TRUE(waitFor([this] { return platform->workspace->frontmostApplication().has_value(); }));
    doubleTapControl();
    ASSERT_TRUE(waitFor([this] { return paletteHasKeys(); })) << "a double tap of Control opened no palette";
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Calendar")));
    ASSERT_TRUE(waitFor([this] { return shows(QStringLiteral("Open Calendar Settings")); }))
        << "the Calendar tab offers no way to connect; " << screen();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Open Calendar Settings")));
    ASSERT_TRUE(waitFor([this] { return shows(QStringLiteral("Calendar settings")); }))
        << "not on the Calendar settings page; " << screen();
    EXPECT_TRUE(withinReach(QStringLiteral("Add Google Account")))
        << "the page offers no \"Add Google Account\"; " << screen();
    // No Google client yet: the page says why the button waits, and the
    // set-up it waits for shows as the page opens.
    EXPECT_TRUE(showsWhere([](const QString& n) {
        return n.startsWith(u"Waits for the one-time Google sign-in");
    })) << "nothing says why \"Add Google Account\" waits; "
        << screen();
    const auto clientField = control(QStringLiteral("Client ID"));
    EXPECT_TRUE(clientField && testsupport::canBeClicked(*clientField))
        << "the sign-in set-up is out of sight; " << screen();
}

void WalkEndToEndTest::signInToGoogleWithoutABrowser() {
    // The set-up, as a person pastes it from Google Cloud Console.
    ASSERT_TRUE(withinReach(QStringLiteral("Client ID"))) << screen();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Client ID")));
    hands.type("walk-client.apps.googleusercontent.com");
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Client secret")));
    hands.type("walk-secret");
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Save")));
    ASSERT_TRUE(waitFor([this] { return delegate->calendar()->isSignInConfigured(); }))
        << "the set-up did not take; " << screen();

    // A computer with no browser: nothing on the path opens a web page.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    QTemporaryDir nothing;
    qputenv("PATH", QFile::encodeName(nothing.path()));
    qunsetenv("BROWSER");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        if (!browser.isEmpty()) qputenv("BROWSER", browser);
    });
    // Where the sign-in started: the address to open by hand, copied, and
    // the sign-in given up.
    const auto copyTheAddressAndCancel = [this](const char* where) {
        SCOPED_TRACE(where);
        QGuiApplication::clipboard()->clear();
        EXPECT_TRUE(waitFor([this] {
            return shows(QStringLiteral("Copy Address")) && showsWhere([](const QString& n) {
                       return n.startsWith(u"Stashwell couldn't open your browser");
                   });
        })) << "no address to open by hand; "
            << screen();
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Copy Address")));
        EXPECT_TRUE(waitFor([] {
            return QGuiApplication::clipboard()->text().contains(
                u"client_id=walk-client.apps.googleusercontent.com");
        })) << "the address was not copied";
        // Copied, the palette steps aside for the browser the address goes
        // to; the Calendar tab shows the sign-in still waiting when it
        // comes back.
        ASSERT_TRUE(waitFor([this] { return paletteGone(); })) << "the palette stayed after the copy";
        ASSERT_TRUE(waitFor([this] { return platform->workspace->frontmostApplication().has_value(); }));
        doubleTapControl();
        ASSERT_TRUE(waitFor([this] { return paletteHasKeys(); }))
            << "a double tap of Control opened no palette";
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Calendar")));
        EXPECT_TRUE(waitFor([this] { return shows(QStringLiteral("Copy Address")); }))
            << "the tab does not show the sign-in waiting; " << screen();
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Cancel")));
        ASSERT_TRUE(waitFor([this] { return !delegate->calendar()->isSigningIn(); }))
            << "Cancel did not end the sign-in";
    };

    ASSERT_TRUE(withinReach(QStringLiteral("Add Google Account"))) << screen();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Add Google Account")));
    ASSERT_NO_FATAL_FAILURE(copyTheAddressAndCancel("Settings"));

    // Again from the Calendar tab.
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Connect Google Account")));
    ASSERT_NO_FATAL_FAILURE(copyTheAddressAndCancel("the Calendar tab"));
}

void WalkEndToEndTest::connectRemindersAndAddOne() {
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Reminders")));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("Connect Reminders")));
    ASSERT_TRUE(waitFor([this] { return reminders().access() == RemindersService::Access::granted; }))
        << "connecting did not take; " << screen();
    ASSERT_TRUE(waitFor([this] { return shows(QStringLiteral("New Reminder")); })) << screen();

    hands.type("buy milk");
    const QString entry = QStringLiteral("Add “buy milk”");
    EXPECT_TRUE(waitFor([&] { return shows(entry); })) << "the typed title went nowhere; " << screen();
    if (!shows(entry)) {
        // Only while connecting leaves the keys nowhere: a person clicks
        // into the field and types again.
        auto* field = window().findChild<QWidget*>(QStringLiteral("searchField"));
        ASSERT_TRUE(field);
        hands.click(*field);
        hands.type("buy milk");
        ASSERT_TRUE(waitFor([&] { return shows(entry); })) << screen();
    }
    hands.tap(XK_Return);
    EXPECT_TRUE(waitFor([this] {
        return reminderFiles().size() == 1 &&
               reminderFiles().first().contains(QStringLiteral("SUMMARY:buy milk\r\n"));
    })) << "no file for the new reminder";
    EXPECT_TRUE(waitFor([this] { return shows(QStringLiteral("buy milk")); }))
        << "the reminder is not listed; " << screen();
}

void WalkEndToEndTest::quitFromTheTray() {
    auto* item = dynamic_cast<QObject*>(platform->statusItem.get());
    ASSERT_TRUE(item);
    auto* icon = item->findChild<QSystemTrayIcon*>();
    ASSERT_TRUE(icon);
    ASSERT_TRUE(waitFor([icon] { return icon->isVisible() && !icon->geometry().isEmpty(); }))
        << "the icon never docked in the tray";
    hands.clickAt(icon->geometry().center());
    QMenu* menu = platform->statusItem->menu();
    ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); })) << "a click on the icon opened no menu";
    QAction* quit = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == u"Quit Stashwell") quit = action;
    ASSERT_TRUE(quit) << "the menu has no Quit";
    EXPECT_TRUE(findSeen(*menu, QStringLiteral("Quit Stashwell")).has_value())
        << testsupport::describeScreen(*menu);

    // The quit ends the application's event loop: the walk runs it, as the
    // program's entry point does, until the click on Quit ends it.
    hands.moveTo(menu->mapToGlobal(menu->actionGeometry(quit).center()));
    ASSERT_TRUE(waitFor([menu, quit] { return menu->activeAction() == quit; }))
        << "the pointer over Quit did not highlight it";
    QTimer::singleShot(0, qApp, [this] {
        hands.button(1, true);
        hands.button(1, false);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    deadline.start(testsupport::promptDeadlineMs);
    EXPECT_EQ(QApplication::exec(), 0) << "Quit did not end the program";
    deadline.stop();
    delegate.reset();
}

void WalkEndToEndTest::checkTheHistoryOnDisk() {
    const auto database = std::make_shared<marrowdeck::HistoryDatabase>(std::filesystem::path(
        QFile::encodeName(data.filePath(QStringLiteral("data/history.sqlite"))).toStdString()));
    const marrowdeck::HistoryRepository history(database);
    const auto after = itemsIn(history);
    for (const auto& [id, before] : copied) {
        SCOPED_TRACE(before.preview);
        const auto now = after.find(id);
        ASSERT_TRUE(now != after.end()) << "an item is gone";
        marrowdeck::ClipboardItem expected = before;
        // The program reads a picture's text in the background, at its own
        // pace: what it found may arrive after the copy was recorded.
        if (!before.ocrText) expected.ocrText = now->second.ocrText;
        // What the walk itself changed: the paste and the pin.
        if (id == pastedID) {
            EXPECT_GT(now->second.useCount, before.useCount) << "the paste was not counted";
            expected.useCount = now->second.useCount;
            expected.lastUsedAt = now->second.lastUsedAt;
        }
        if (id == pinnedID) {
            EXPECT_TRUE(now->second.isPinned);
            expected.isPinned = true;
        }
        EXPECT_EQ(now->second, expected) << "an item the walk did not change has changed";
    }
    // The one item added is the marked-up picture.
    ASSERT_EQ(after.size(), copied.size() + 1);
    for (const auto& [id, item] : after)
        if (!copied.count(id)) {
            EXPECT_EQ(item.contentType, marrowdeck::ContentType::image);
        }
}

TEST_F(WalkEndToEndTest, APersonTakesTheProgramFromItsFirstLaunchToQuit) {
    ASSERT_NO_FATAL_FAILURE(launchOnAFreshHome());
    ASSERT_NO_FATAL_FAILURE(takeTheWelcomeTour());
    ASSERT_NO_FATAL_FAILURE(copyInAnotherProgram());
    ASSERT_NO_FATAL_FAILURE(searchAndPasteIntoTheWindowInFront());
    ASSERT_NO_FATAL_FAILURE(pinWithTheActions());
    ASSERT_NO_FATAL_FAILURE(visitEverySettingsPage());
    ASSERT_NO_FATAL_FAILURE(switchTheAppearance());
    ASSERT_NO_FATAL_FAILURE(markUpTheImageAndSaveIt());
    ASSERT_NO_FATAL_FAILURE(openTheCalendarAndItsSettings());
    ASSERT_NO_FATAL_FAILURE(signInToGoogleWithoutABrowser());
    ASSERT_NO_FATAL_FAILURE(connectRemindersAndAddOne());
    ASSERT_NO_FATAL_FAILURE(quitFromTheTray());
    checkTheHistoryOnDisk();
}

}  // namespace stashwell::walktest
