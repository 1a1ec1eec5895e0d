// The page around the game: the browser's stand-ins for a window and a
// video mode. It scales the 640 x 480 picture by whole steps, shows the
// loading progress, keeps the player's folder (high scores, added
// categories) in IndexedDB, shows the game's message boxes, follows the
// browser's fullscreen, and shows the end of the game. The game reaches it
// as Module.zubPage (src/platform/platform_sdl_web.cpp, platform_web_files.cpp).
"use strict";

(function () {
  const width = 640, height = 480;
  const stockArchives = "@WEB_STOCK_LIST@".split(";");
  const settings = { stockFolder: "@WEB_GAME_FOLDER@", userFolder: "/player" };
  const $ = id => document.getElementById(id);
  const canvas = $("canvas"), box = $("zub-box");

  // --- the picture's scale ---------------------------------------------
  // Whole steps where the picture fits, the largest 4:3 below it where not;
  // in fullscreen the screen's size.
  let layoutScale = 1;
  function layout() {
    let room;
    if (document.fullscreenElement === box) {
      room = { w: window.innerWidth, h: window.innerHeight, whole: false };
    } else {
      const below = $("zub-keys").offsetHeight + $("zub-categories").offsetHeight + 40;
      room = { w: window.innerWidth - 16, h: window.innerHeight - below, whole: true };
    }
    let scale = Math.min(room.w / width, room.h / height);
    if (room.whole && scale >= 1) scale = Math.floor(scale);
    scale = Math.max(scale, 0.25);
    // (SDL writes the canvas's own style: the page's wins through the box.)
    box.style.setProperty("--zub-width", Math.round(width * scale) + "px");
    box.style.setProperty("--zub-height", Math.round(height * scale) + "px");
    box.style.minWidth = Math.round(width * scale) + "px";
    layoutScale = scale;
  }
  window.addEventListener("resize", layout);

  // --- the player's folder in IndexedDB ----------------------------------
  // One save at a time: a save asked for while one runs follows it.
  let saving = null, saveAgain = false;
  function saveUserFolder() {
    if (saving) { saveAgain = true; return saving; }
    saving = new Promise(resolve => FS.syncfs(false, error => {
      if (error) console.error("saving the player's folder: " + error);
      resolve();
    })).then(() => {
      saving = null;
      if (saveAgain) { saveAgain = false; return saveUserFolder(); }
    });
    return saving;
  }
  // Resolves once every save asked for is done.
  async function savesDone() { while (saving) await saving; }

  function loadUserFolder() {
    const IDBFS = FS.filesystems.IDBFS;
    FS.mkdir(settings.userFolder);
    FS.mount(IDBFS, {}, settings.userFolder);
    Module.addRunDependency("player-folder");
    FS.syncfs(true, error => {
      if (error) console.error("loading the player's folder: " + error);
      Module.removeRunDependency("player-folder");
    });
  }

  // --- categories added on the page --------------------------------------
  function isCategoryName(name) {
    return /\.zbk$/i.test(name) && !/[\/\\]/.test(name) && name !== "." && name !== "..";
  }
  function addedCategories() {
    let names = [];
    try { names = FS.readdir(settings.userFolder); } catch (e) { return []; }
    return names.filter(name => isCategoryName(name) && !stockArchives.includes(name)).sort();
  }
  function offerRestart(text) {
    $("zub-restart-text").textContent = text + " ";
    $("zub-restart-now").textContent = gameRunning ? "Restart now (a game in progress is lost)" : "Start now";
    $("zub-restart").hidden = false;
  }
  function showAdded() {
    const list = $("zub-added");
    list.replaceChildren();
    for (const name of addedCategories()) {
      const item = document.createElement("li");
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "Remove";
      remove.addEventListener("click", () => removeCategory(name));
      item.append("Added: " + name + " ", remove);
      list.append(item);
    }
  }
  async function addFiles(files) {
    const added = [];
    for (const file of files) {
      if (!isCategoryName(file.name)) {
        offerRestart(file.name + " is not a category (a .zbk file).");
        $("zub-restart-now").hidden = true;
        continue;
      }
      if (stockArchives.includes(file.name)) {
        // In the player's folder it would stand for the stock one for good,
        // and the page lists and removes only names of the player's own.
        offerRestart(file.name + " is the name of a category the game brings: rename the file to add it.");
        $("zub-restart-now").hidden = true;
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      FS.writeFile(settings.userFolder + "/" + file.name, bytes);
      added.push(file.name);
    }
    if (!added.length) return;
    await saveUserFolder();
    showAdded();
    $("zub-restart-now").hidden = false;
    offerRestart("Added " + added.join(", ") + ": it is in the game at its next start.");
  }
  async function removeCategory(name) {
    try { FS.unlink(settings.userFolder + "/" + name); } catch (e) { /* already gone */ }
    await saveUserFolder();
    showAdded();
    $("zub-restart-now").hidden = false;
    offerRestart("Removed " + name + ": the game has it until its next start.");
  }
  async function restart() {
    await savesDone();
    location.reload();
  }

  $("zub-add").addEventListener("change", event => {
    addFiles(Array.from(event.target.files));
    event.target.value = "";
  });
  $("zub-restart-now").addEventListener("click", restart);
  $("zub-start-again").addEventListener("click", restart);
  // Drag and drop onto the page.
  document.addEventListener("dragover", event => {
    event.preventDefault();
    document.body.classList.add("zub-dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("zub-dragging"));
  document.addEventListener("drop", event => {
    event.preventDefault();
    document.body.classList.remove("zub-dragging");
    if (runtimeReady && event.dataTransfer) addFiles(Array.from(event.dataTransfer.files));
  });

  // --- message boxes, fullscreen and the end -----------------------------
  let lastMessage = "";
  function showMessage(caption, text) {
    lastMessage = text;
    const dialog = $("zub-message");
    $("zub-message-caption").textContent = caption;
    $("zub-message-text").textContent = text;
    return new Promise(resolve => {
      dialog.addEventListener("close", () => { canvas.focus(); resolve(); }, { once: true });
      dialog.showModal();
    });
  }

  // Whether the user has pressed a key on the page, and the browser still
  // counts it as a gesture that may ask for fullscreen.
  let keyPressed = false;
  window.addEventListener("keydown", event => { if (event.isTrusted) keyPressed = true; }, true);
  function userActive() {
    return keyPressed && (!navigator.userActivation || navigator.userActivation.isActive);
  }

  // The game's idea of fullscreen; when the browser leaves fullscreen by
  // itself (Esc) or refuses it, the game gets the key that leaves it. One
  // key at a time: the browser may deliver the change events of an enter
  // and a leave together, both seen out of fullscreen, and a second key,
  // reaching a game that has just left, would take it back in.
  let gameFullscreen = false;
  let leaveKeySent = false;
  function sendFullscreenKey() {
    if (leaveKeySent) return;
    leaveKeySent = true;
    for (const type of ["keydown", "keyup"])
      window.dispatchEvent(new KeyboardEvent(type, { key: "F12", code: "F12", keyCode: 123, bubbles: true }));
  }
  function setFullscreen(on) {
    gameFullscreen = on;
    leaveKeySent = false;
    if (on && document.fullscreenElement !== box) {
      box.requestFullscreen().catch(() => { if (gameFullscreen) sendFullscreenKey(); });
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
  }
  document.addEventListener("fullscreenchange", () => {
    layout();
    if (!document.fullscreenElement && gameFullscreen) sendFullscreenKey();
  });

  let gameRunning = false, runtimeReady = false;
  let endShown = false;
  async function gameEnded(status) {
    if (endShown) return;
    endShown = true;
    gameRunning = false;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    $("zub-loading").hidden = true;
    const ended = $("zub-ended");
    if (status === 0) {
      $("zub-ended-title").textContent = "The game has ended.";
      $("zub-ended-text").textContent = "";
    } else {
      $("zub-ended-title").textContent = "The game has ended with an error.";
      $("zub-ended-text").textContent = lastMessage;
      // An added category the message names can go, or it would end every start.
      const culprit = addedCategories().find(name => lastMessage.includes(name));
      const remove = $("zub-ended-remove");
      if (culprit) {
        remove.replaceChildren("It came from the added category " + culprit + ". ");
        const button = document.createElement("button");
        button.type = "button";
        button.id = "zub-remove-culprit";
        button.textContent = "Remove " + culprit;
        button.addEventListener("click", async () => {
          await removeCategory(culprit);
          remove.replaceChildren("Removed " + culprit + ".");
        });
        remove.append(button);
        remove.hidden = false;
      }
    }
    ended.hidden = false;
    $("zub-start-again").disabled = true;
    await savesDone();
    $("zub-start-again").disabled = false;
    document.title = "ZUB: the game has ended";
    document.body.dataset.state = status === 0 ? "ended" : "failed";
  }

  // --- the frame's figures (for the benchmark) ----------------------------
  const frames = { count: 0, workMs: 0, maxMs: 0, started: 0, since: performance.now() };
  function frameStarts() { frames.started = performance.now(); }
  function frameDone() {
    if (!frames.started) return;
    const work = performance.now() - frames.started;
    frames.count++;
    frames.workMs += work;
    frames.maxMs = Math.max(frames.maxMs, work);
  }
  // Frames since the last call, their mean and longest work, frames a second.
  function frameFigures() {
    const now = performance.now();
    const figures = { frames: frames.count, meanMs: frames.count ? frames.workMs / frames.count : 0,
      maxMs: frames.maxMs, perSecond: frames.count / ((now - frames.since) / 1000) };
    Object.assign(frames, { count: 0, workMs: 0, maxMs: 0, since: now });
    return figures;
  }

  // --- the module --------------------------------------------------------
  window.Module = {
    canvas: canvas,
    zubPage: {
      settings,
      saveUserFolder,
      savesDone,
      showMessage,
      fullscreenAllowed: () => document.fullscreenEnabled === true,
      userActive,
      frameStarts,
      frameDone,
      frameFigures,
      setFullscreen,
      gameFullscreen: () => gameFullscreen,
    },
    preRun: [loadUserFolder],
    onRuntimeInitialized() {
      runtimeReady = gameRunning = true;
      window.zubRunningAt = performance.now();
      $("zub-loading").hidden = true;
      $("zub-add").disabled = false;
      showAdded();
      canvas.focus();
      document.body.dataset.state = "running";
      // A main that returns ends the program as exit does. An exit from
      // inside (a fatal error's) ends the call with its status; while the
      // program waits on the page, the runtime leaves its end to the page.
      Module.ccall("main", "number", ["number", "number"], [0, 0], { async: true })
        .then(status => Module._exit(status), error => {
          if (!(error && error.name === "ExitStatus")) throw error;
          gameEnded(error.status);
        });
    },
    onExit: gameEnded,
    print: text => console.log(text),
    printErr: text => console.error(text),
    // "Downloading data... (loaded/total)" while the data loads.
    setStatus(text) {
      const progress = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (progress) {
        $("zub-progress").value = Number(progress[1]) / Number(progress[2]);
        $("zub-status").textContent = "Loading... " + Math.round(100 * $("zub-progress").value) + " %";
      } else if (text) {
        $("zub-status").textContent = text;
      }
    },
  };
  // A failure before the game could start (the download, the module).
  window.addEventListener("error", event => {
    if (!gameRunning) $("zub-status").textContent = "The game could not start: " + event.message;
  });
  document.addEventListener("DOMContentLoaded", layout);
  layout();
})();
