// The imports of the web front end (web_page.cpp, main.cpp). Each hands the work to the page
// (page.js), which sets Module.vivarixPage before the program's script loads.
mergeInto(LibraryManager.library, {
  // The program's only way of giving the browser a turn: Asyncify unwinds the program's stack
  // here and rewinds it when the page calls wakeUp.
  vivarix_web_wait: function (kind, delayMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.vivarixPage.wait(kind, delayMs, wakeUp);
    });
  },
  vivarix_web_show_picture: function (rgba, width, height, border) {
    Module.vivarixPage.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width,
                                   height, border);
  },
  vivarix_web_tone: function (freqHz) {
    Module.vivarixPage.tone(freqHz);
  },
  vivarix_web_show_title: function (title) {
    Module.vivarixPage.showTitle(UTF8ToString(title));
  },
  vivarix_web_show_status: function (status) {
    Module.vivarixPage.showStatus(UTF8ToString(status));
  },
  vivarix_web_clipboard_text: function (text, length) {
    Module.vivarixPage.clipboardText(UTF8ToString(text, length));
  },
  vivarix_web_save_picture: function (indexes, width, height, colors, name) {
    Module.vivarixPage.savePicture(HEAPU8.subarray(indexes, indexes + width * height), width,
                                   height, HEAPU32.subarray(colors >> 2, (colors >> 2) + 16),
                                   UTF8ToString(name));
  },
  vivarix_web_recorded: function (path, notice) {
    Module.vivarixPage.recorded(UTF8ToString(path), UTF8ToString(notice));
  },
  vivarix_web_show_notice: function (notice) {
    Module.vivarixPage.showNotice(UTF8ToString(notice));
  },
  vivarix_web_ended: function (exitCode) {
    Module.vivarixPage.ended(exitCode);
  },
});
