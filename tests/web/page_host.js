// A host of the page around the game (docs/web.md, "A host in the page"),
// as an embedding page would define it before the game starts: it answers
// the channel configuration, refuses the first rewarded video and lets the
// next one be watched. tools/web/play.py puts it into the page.
window.makeoverHost = {
  videos: 0,
  call(command, text) {
    console.log('page host: ' + command + ' ' + text);
    if (command === 'onChannelInfo') {
      setTimeout(() => this.answer('callChannel', JSON.stringify({
        channelName: 'other', moreGames: false, ysclBtn: true, showMail: false, showAdIcon: false,
        showExit: true, showLogout: false, platform: 'WebGL', showSideCard: false })), 10);
    } else if (command === 'ADShowVideo' || command === 'TestADShowVideo') {
      const first = ++this.videos === 1;
      // An ad network answers later, in its own time.
      setTimeout(() => first ? this.answer('callFail', 'no fill') : this.answer('callMsg', text), 200);
    }
  },
  error(why) { console.log('page host: the game says ' + why); },
};
