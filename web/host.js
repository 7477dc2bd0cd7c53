// The phone's host calls, answered in the page. A page that embeds the game may replace
// window.wexoloHost with its own object; call(name, args) gets each call's name and arguments.
(function() {
  'use strict';

  function notice(text) {
    var box = document.getElementById('notice');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
    clearTimeout(notice.timer);
    notice.timer = setTimeout(function() { box.hidden = true; }, 3500);
  }

  // The browser's share sheet where it has one; the text to the clipboard where it has not.
  function share(text, imagePath) {
    var data = { text: text };
    if (imagePath && typeof FS !== 'undefined') {
      try {
        var bytes = FS.readFile(imagePath);
        var file = new File([bytes], 'wexolo.png', { type: 'image/png' });
        if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
      } catch (error) {
        console.log('wexolo: no picture to share: ' + error);
      }
    }
    if (navigator.share) {
      navigator.share(data).catch(function(error) { console.log('wexolo: not shared: ' + error); });
    } else if (navigator.clipboard) {
      navigator.clipboard.writeText(text).then(function() { notice('Copied to the clipboard: ' + text); },
        function() { notice(text); });
    } else {
      notice(text);
    }
  }

  // Pages the phone shows in a web view open here as links; a key without an address says so.
  var pages = {};

  var calls = {
    launchTwitter: function(args) { share(args[2]); },
    launchTwitterWithMessage: function(args) { share(args[0]); },
    oauthLaunchTwitterWithMessage: function(args) { share(args[0]); },
    launchTwitterWithImage: function(args) { share(args[0], args[1]); },
    oauthLaunchTwitterWithImage: function(args) { share(args[0], args[1]); },
    launchWebView: function(args) { openPage(args[0]); },
    addWebView: function(args) { openPage(args[0]); },
    rankingShowLeaderBoard: function() {
      notice('World rankings are in the phone app. Your best times are kept here, in this browser.');
    },
  };

  function openPage(key) {
    if (pages[key]) {
      window.open(pages[key], '_blank', 'noopener');
    } else {
      notice('That page opens in the phone app.');
    }
  }

  window.wexoloHost = {
    pages: pages,
    call: function(name, args) {
      var handler = calls[name];
      if (handler) {
        handler(args);
        return;
      }
      // Advertising, analytics, review requests, the busy indicator: nothing of them in a page.
      console.debug('wexolo: host call ' + name + ' has no web equivalent');
    },
  };
})();
