// SPDX-License-Identifier: GPL-3.0-or-later
// Worker of the calibration block. The board's calibration runs by itself once started, so
// nothing posts to this worker; it answers any message it is given.
WorkerScript.onMessage = function (message) {
    var data = message
    data.myFunction("hello from worker!")
    WorkerScript.sendMessage("msg from worker!")
}
