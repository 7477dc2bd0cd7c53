package wexolo.host;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;

import javax.xml.parsers.DocumentBuilderFactory;

import jp.co.quibra.GameUtils.Rewards.HintHelper;
import jp.co.quibra.GameUtils.Rewards.TwitterRewardHelper;
import jp.co.quibra.Wexolo.Wexolo;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;
import wexolo.engine.Engine;

/**
 * The game played through libwexolo by a Java host, with real JNI both ways.
 *
 * <pre>
 * GameThroughJni MODE LIBRARY RESOURCES DATA_DIR STAGE_1_MAP HOST_CLASS_PATH
 * </pre>
 *
 * MODE is road (the full host from the title to stage 1's clear screen, the callbacks, then two more
 * VMs: the same data directory, where stage 2 is open, and a fresh one, where it is not), bare-road
 * (the same road against a host class with none of the game's methods), soak (10,000 frames of host
 * calls in one native call), package-road (the road to stage 1's clear with the resources read from
 * the assets folder of a zip archive, as a phone app ships them, and a GL context restore on the way),
 * or the modes the road starts: stage-2-open and stage-2-locked.
 * DATA_DIR "new" is a fresh folder of its own. STAGE_1_MAP replaces stage 1 of RESOURCES; its "solution" property is the touch that clears it.
 * HOST_CLASS_PATH is the class path of the VMs the road starts. Exits 0 when every check holds.
 */
public final class GameThroughJni {
    // Window units of the buttons on a 9:16 phone (320 x 569 units), from the screens' layouts:
    // the title's start button and its sound switch, stage select's first row, the field below the help.
    private static final float[] TITLE_START = {84, 171};
    private static final float[] TITLE_SOUND_SWITCH = {27, 500};
    private static final float STAGE_BUTTON_Y = 396;
    private static final float[] FIELD = {160, 300};
    // Frames for a screen to fade in (the transitions take at most a second).
    private static final int SETTLE_FRAMES = 70;

    private final String library;
    private final Path resources;
    private final Path data;
    private final float[] solution;
    private final String hostClassPath;
    private final GameDriver game;

    private GameThroughJni(String[] args) throws Exception {
        library = args[1];
        data = args[3].equals("new") ? Files.createTempDirectory("wexolo-data") : Paths.get(args[3]);
        resources = withStageOne(Paths.get(args[2]), Paths.get(args[4]));
        solution = solutionOf(Paths.get(args[4]));
        hostClassPath = args[5];
        // The soak's thousands of frames on a smaller phone of the same shape, to draw fewer pixels.
        game = args[0].equals("soak") ? new GameDriver(360, 640) : new GameDriver(720, 1280);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 6) {
            System.err.println("usage: GameThroughJni MODE LIBRARY RESOURCES DATA_DIR STAGE_1_MAP HOST_CLASS_PATH");
            System.exit(2);
        }
        System.load(args[1]);
        GameThroughJni test = new GameThroughJni(args);
        switch (args[0]) {
            case "road": test.road(); break;
            case "bare-road": test.bareRoad(); break;
            case "soak": test.soak(); break;
            case "package-road": test.packageRoad(); break;
            case "stage-2-open": test.stageTwo(true); break;
            case "stage-2-locked": test.stageTwo(false); break;
            default:
                System.err.println("unknown mode " + args[0]);
                System.exit(2);
        }
        System.out.println("ok: " + args[0]);
    }

    // --- the modes ---

    private void road() throws Exception {
        check(!Engine.addCustomEventListener("XXXXX", name -> {}), "a listener before createView is refused");
        check(game.launch(resources, data), "the view was made and the game launched");
        expectCalls("the launch", new Wexolo.Call("setWindowSize", 320.0f, 569.0f),
                    new Wexolo.Call("onSceneEnter", 1));
        check(Wexolo.windowSizeX() == 320.0f && Wexolo.windowSizeY() == 569.0f,
              "windowSizeX and windowSizeY give the window in design units, not the frame's 720 x 1280 pixels");

        playStageOne(GameThroughJni::expectCallTexts);
        List<Wexolo.Call> clear = takeCallsUntil("showOptionalAd", 900);
        expectInOrder("the clear", clear, new Wexolo.Call("rankingReportScore", 1L, 1),
                      new Wexolo.Call("onSceneEnter", 2), new Wexolo.Call("reportFlurryWithGameCount", 1),
                      new Wexolo.Call("showOptionalAd", 1));
        for (Wexolo.Call call : clear) {
            if (call.method.equals("rankingReportScore"))
                check(call.arguments[0] instanceof Long, "the score arrives as a Java long");
        }

        rewardCallbacks();
        game.end();
        relaunch();

        Path fresh = Files.createTempDirectory("wexolo-fresh-data");
        startVm("stage-2-open", data);
        startVm("stage-2-locked", fresh);
    }

    /** What the host should have received at a moment of a road; the bare host records nothing. */
    private interface Checkpoint {
        void reached(String moment, String... expectedCalls);
    }

    // Title -> stage select -> stage 1 -> the help picture's touch -> the clearing touch.
    private void playStageOne(Checkpoint checkpoint) {
        game.runFrames(SETTLE_FRAMES);
        game.tap(TITLE_START[0], TITLE_START[1]);
        game.runFrames(SETTLE_FRAMES);
        checkpoint.reached("the start button", "reportFlurryWithEvent(T_GAME_START)", "onSceneEnter(5)");
        game.tap(stageButtonX(1), STAGE_BUTTON_Y);
        game.runFrames(SETTLE_FRAMES);
        checkpoint.reached("stage 1's button", "reportFlurryWithEvent(T_GAME_START)", "onSceneEnter(0)");
        // The help picture is up: the first lifted touch only starts play, even on the clearing spot.
        game.tap(solution[0], solution[1]);
        game.runFrames(240);
        checkpoint.reached("the touch that starts play");
        game.tap(solution[0], solution[1]);
    }

    // The host's two reward callbacks, from Java, on the clear screen.
    private void rewardCallbacks() {
        List<Long> tweets = new ArrayList<>();
        List<Long> hints = new ArrayList<>();
        Engine.addCustomEventListener("XXXXX", name -> tweets.add(game.framesRun()));
        Engine.addCustomEventListener("ShareDeHint", name -> hints.add(game.framesRun()));

        TwitterRewardHelper.tweetCompleted(false);
        HintHelper.hintNormCompleted(false);
        game.runFrames(30);
        check(tweets.isEmpty() && hints.isEmpty(), "an unmet quota dispatches nothing");

        long called = game.framesRun();
        TwitterRewardHelper.tweetCompleted(true);
        check(tweets.isEmpty(), "tweetCompleted(true) does not dispatch inside the callback");
        game.runFrames(5);
        check(tweets.isEmpty(), "nothing after 5/60 s");
        game.runFrames(2);
        check(tweets.size() == 1 && tweets.get(0) > called,
              "\"XXXXX\" is dispatched from a frame of the running scene 0.1 s after the callback");
        game.runFrames(60);
        check(tweets.size() == 1, "\"XXXXX\" is dispatched once");

        HintHelper.hintNormCompleted(true);
        check(hints.size() == 1, "hintNormCompleted(true) dispatches \"ShareDeHint\" before it returns");
        game.runFrames(30);
        check(hints.size() == 1 && tweets.size() == 1, "each reward dispatches its own event once");
        expectCalls("the callbacks");
    }

    // A phone re-creates its activity in the same process: after end, the game starts again from its
    // title, and the listeners of the first run are gone while new ones hear their events.
    private void relaunch() {
        check(game.launch(resources, data), "the second view was made and the game launched again");
        expectCalls("the second launch", new Wexolo.Call("setWindowSize", 320.0f, 569.0f),
                    new Wexolo.Call("onSceneEnter", 1));
        List<Long> hints = new ArrayList<>();
        check(Engine.addCustomEventListener("ShareDeHint", name -> hints.add(game.framesRun())),
              "a listener after the second createView is taken");
        HintHelper.hintNormCompleted(true);
        check(hints.size() == 1, "the second run's listener hears \"ShareDeHint\" once");
        game.runFrames(SETTLE_FRAMES);
        game.end();
    }

    // Stage 2's button on the title's stage select: the game scene when it is open, nothing when locked.
    private void stageTwo(boolean open) throws InterruptedException {
        if (!open)
            check(!Engine.createView(720, 1280), "createView before the native entry is refused");
        check(game.launch(resources, data), "the view was made and the game launched");
        game.runFrames(SETTLE_FRAMES);
        if (!open)
            offThreadTouchesAreRefused();
        game.tap(TITLE_START[0], TITLE_START[1]);
        game.runFrames(SETTLE_FRAMES);
        Wexolo.takeCallList();
        game.tap(stageButtonX(2), STAGE_BUTTON_Y);
        game.runFrames(SETTLE_FRAMES);
        if (!open) {
            expectCalls("the locked stage 2's button");
            game.end();
            return;
        }
        expectCalls("the open stage 2's button", new Wexolo.Call("reportFlurryWithEvent", "T_GAME_START"),
                    new Wexolo.Call("onSceneEnter", 0));
        // Leaving during play opens the pause panel, and coming back keeps it.
        game.tap(FIELD[0], FIELD[1]);
        game.runFrames(10);
        Engine.enteredBackground();
        game.runFrames(1);
        expectCalls("going to the background during play", new Wexolo.Call("onSceneEnter", 4));
        Engine.willEnterForeground();
        game.runFrames(30);
        expectCalls("coming back to the pause panel");
        game.end();
    }

    // The engine's thread rule: a tap on the start button from another thread never arrives.
    private void offThreadTouchesAreRefused() throws InterruptedException {
        check(!Engine.createView(720, 1280), "a second createView is refused");
        Wexolo.takeCallList();
        Thread other = new Thread(() -> {
            Engine.touchBegan(0, game.pixelX(TITLE_START[0]), game.pixelY(TITLE_START[1]));
            Engine.touchEnded(0, game.pixelX(TITLE_START[0]), game.pixelY(TITLE_START[1]));
        });
        other.start();
        other.join();
        game.runFrames(SETTLE_FRAMES);
        expectCallTexts("a tap on the start button from another thread");
    }

    // With a host class that has none of the methods: the same road, every screen working, nothing
    // reaching the host; a VM with the full host then finds stage 2 open.
    private void bareRoad() throws Exception {
        check(game.launch(resources, data), "the view was made and the game launched");
        game.runFrames(1);
        check(Wexolo.windowSizeX() == 320.0f && Wexolo.windowSizeY() == 569.0f,
              "windowSizeX and windowSizeY still answer");
        playStageOne((moment, expectedCalls) -> {});
        game.runFrames(900);
        game.end();
        String reached = (String) Wexolo.class.getMethod("takeCalls").invoke(null);
        check(reached.isEmpty(), "no call reached the host class, yet: " + reached);
        startVm("stage-2-open", data);
    }

    // The resources inside a package, as a phone reads them: "<package>/assets" is the resource folder.
    private void packageRoad() throws Exception {
        Path pack = packageOf(resources);
        check(game.launch(Paths.get(pack + "/assets"), data), "the view was made over the package's assets");
        expectCalls("the launch from the package", new Wexolo.Call("setWindowSize", 320.0f, 569.0f),
                    new Wexolo.Call("onSceneEnter", 1));
        game.runFrames(SETTLE_FRAMES);
        check(Engine.restoreContext(), "the engine made its GL objects again");
        playStageOne(GameThroughJni::expectCallTexts);
        List<Wexolo.Call> clear = takeCallsUntil("showOptionalAd", 900);
        expectInOrder("the clear from the package", clear, new Wexolo.Call("rankingReportScore", 1L, 1),
                      new Wexolo.Call("onSceneEnter", 2));
        game.end();
    }

    // A zip archive holding `folder` under "assets/", with a manifest beside it as a package has.
    private static Path packageOf(Path folder) throws IOException {
        Path pack = Files.createTempFile("wexolo-package", ".apk");
        pack.toFile().deleteOnExit();
        List<Path> files = new ArrayList<>();
        try (java.util.stream.Stream<Path> walk = Files.walk(folder, java.nio.file.FileVisitOption.FOLLOW_LINKS)) {
            walk.filter(Files::isRegularFile).forEach(files::add);
        }
        try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(pack))) {
            zip.putNextEntry(new ZipEntry("AndroidManifest.xml"));
            zip.closeEntry();
            for (Path file : files) {
                zip.putNextEntry(new ZipEntry("assets/" + folder.relativize(file).toString().replace('\\', '/')));
                Files.copy(file, zip);
                zip.closeEntry();
            }
        }
        return pack;
    }

    // 10,000 frames, every other one ending a tap on the title's sound switch, in one native call.
    private void soak() {
        check(game.launch(resources, data), "the view was made and the game launched");
        game.runFrames(SETTLE_FRAMES);
        Wexolo.takeCallList();
        long[] counts = JniReferences.runFramesInOneNativeCall(library, 10000, game.pixelX(TITLE_SOUND_SWITCH[0]),
                                                                 game.pixelY(TITLE_SOUND_SWITCH[1]));
        check(counts != null, "the probe ran the frames and counted the references");
        check(counts[4] == 0, counts[4] + " frames left an exception pending");
        check(counts[0] == counts[2], "local references " + counts[0] + " before, " + counts[2] + " after");
        check(counts[1] == counts[3], "global references " + counts[1] + " before, " + counts[3] + " after");
        List<Wexolo.Call> calls = Wexolo.takeCallList();
        check(calls.size() == 5000, calls.size() + " host calls for 5,000 taps of the sound switch");
        for (int i = 0; i < calls.size(); ++i) {
            String event = i % 2 == 0 ? "T_SOUND_OFF" : "T_SOUND_ON";
            check(calls.get(i).is("reportFlurryWithEvent", event), "call " + i + " is " + calls.get(i));
        }
        game.end();
    }

    // --- checks ---

    private static void check(boolean holds, String what) {
        if (!holds)
            throw new AssertionError(what);
    }

    // The calls since the last take are exactly `expected`, in order; text arguments as Java strings.
    private static void expectCalls(String moment, Wexolo.Call... expected) {
        List<Wexolo.Call> calls = Wexolo.takeCallList();
        boolean same = calls.size() == expected.length;
        for (int i = 0; same && i < expected.length; ++i)
            same = calls.get(i).is(expected[i].method, expected[i].arguments);
        check(same, moment + ": the host received " + calls + ", not " + List.of(expected));
    }

    // The calls since the last take, as Java writes them, are exactly `expected`.
    private static void expectCallTexts(String moment, String... expected) {
        List<String> calls = new ArrayList<>();
        for (Wexolo.Call call : Wexolo.takeCallList())
            calls.add(call.toString());
        check(calls.equals(List.of(expected)), moment + ": the host received " + calls + ", not " + List.of(expected));
    }

    // `expected` occur in `calls` in this order, others in between allowed.
    private static void expectInOrder(String moment, List<Wexolo.Call> calls, Wexolo.Call... expected) {
        int next = 0;
        for (Wexolo.Call call : calls) {
            if (next < expected.length && call.is(expected[next].method, expected[next].arguments))
                ++next;
        }
        check(next == expected.length, moment + ": the host received " + calls + ", missing "
                                           + (next < expected.length ? expected[next] : null));
    }

    // Runs frames until `method` has been called, at most `limit`; the calls taken meanwhile.
    private List<Wexolo.Call> takeCallsUntil(String method, int limit) {
        List<Wexolo.Call> taken = new ArrayList<>();
        for (int frame = 0; frame < limit; ++frame) {
            game.runFrames(1);
            taken.addAll(Wexolo.takeCallList());
            for (Wexolo.Call call : taken) {
                if (call.method.equals(method))
                    return taken;
            }
        }
        return taken;
    }

    private static float stageButtonX(int stage) {
        return 36 + (stage - 1) * 62;
    }

    // --- set-up ---

    // A resources folder of links to `source`, with stage 1's map replaced by `stageOne`.
    private static Path withStageOne(Path source, Path stageOne) throws IOException {
        Path root = Files.createTempDirectory("wexolo-resources");
        root.toFile().deleteOnExit();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(source)) {
            for (Path entry : entries) {
                if (!entry.getFileName().toString().equals("data"))
                    link(root.resolve(entry.getFileName()), entry);
            }
        }
        Path dataDir = Files.createDirectory(root.resolve("data"));
        dataDir.toFile().deleteOnExit();
        try (DirectoryStream<Path> maps = Files.newDirectoryStream(source.resolve("data"))) {
            for (Path map : maps) {
                if (!map.getFileName().toString().equals("stage_01.tmx"))
                    link(dataDir.resolve(map.getFileName()), map);
            }
        }
        link(dataDir.resolve("stage_01.tmx"), stageOne);
        return root;
    }

    private static void link(Path link, Path target) throws IOException {
        Files.createSymbolicLink(link, target.toAbsolutePath());
        link.toFile().deleteOnExit();
    }

    // The map's "solution" property: "x,y", the touch in window units that clears the stage.
    private static float[] solutionOf(Path map) throws Exception {
        NodeList properties = DocumentBuilderFactory.newInstance().newDocumentBuilder().parse(map.toFile())
                                  .getElementsByTagName("property");
        for (int i = 0; i < properties.getLength(); ++i) {
            Element property = (Element) properties.item(i);
            if (property.getAttribute("name").equals("solution")) {
                String[] xy = property.getAttribute("value").split(",");
                check(xy.length == 2, map + ": the solution \"" + property.getAttribute("value") + "\" is not x,y");
                return new float[] {Float.parseFloat(xy[0].trim()), Float.parseFloat(xy[1].trim())};
            }
        }
        throw new AssertionError(map + " has no \"solution\" property");
    }

    // Runs this program in `mode` in a VM of its own with the full host, on `dataDir`; fails unless it passes.
    private void startVm(String mode, Path dataDir) throws Exception {
        String java = Paths.get(System.getProperty("java.home"), "bin", "java").toString();
        List<String> command = new ArrayList<>(List.of(java, "-Xcheck:jni", "-cp", hostClassPath,
            GameThroughJni.class.getName(), mode, library, resources.toString(), dataDir.toString(),
            resources.resolve("data").resolve("stage_01.tmx").toString(), hostClassPath));
        Process vm = new ProcessBuilder(command).inheritIO().start();
        check(vm.waitFor(300, TimeUnit.SECONDS), mode + " finished in time");
        check(vm.exitValue() == 0, mode + " on " + dataDir + " exited with " + vm.exitValue());
    }
}
