function ZVTJSBridge(message){if(self != top){window.parent.iframeOJB = self}else{window.iframeOJB = null};window.webkit.messageHandlers.local_tarvix_obj.postMessage(message);};
